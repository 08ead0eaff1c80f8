// 64-bit Windows only: quillcore.dll keeps the x64 calling convention's
// promises to its callers, checked on the registers themselves. A caller
// built by any compiler keeps values in RBX, RBP, RDI, RSI, R12-R15 and
// XMM6-XMM15 across a call, passes the first four arguments in RCX, RDX, R8
// and R9 and leaves 32 bytes of shadow space; the callee must give those
// registers back as it found them.
#include "quillcore.h"

#include "library/file_hash_calls.h"
#include "library/loader.h"
#include "support/hex.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

using namespace testing_support;

namespace {

constexpr int preserved_general_count = 8; // RBX, RBP, RDI, RSI, R12-R15
constexpr int preserved_vector_count = 10; // XMM6-XMM15

struct register_file {
    std::uint64_t general[preserved_general_count];
    unsigned char vector[preserved_vector_count][16];
};

// A call made by hand: the function, its four argument registers, and the
// values the preserved registers hold across it.
struct checked_call {
    const void* function;
    std::uint64_t arguments[4];
    register_file before;
};

struct checked_result {
    std::uint64_t rax;
    register_file after;
};

// The offsets the assembly below uses.
static_assert(offsetof(checked_call, arguments) == 8);
static_assert(offsetof(checked_call, before) == 40);
static_assert(offsetof(register_file, vector) == 64);
static_assert(offsetof(checked_result, after) == 8);

} // namespace

// quill_checked_x64_call(call, result): saves the caller's preserved
// registers, loads call->before into them, calls call->function with the four
// arguments (shadow space included, the stack 16-byte aligned at the call),
// writes RAX and the preserved registers as the callee left them to
// *result, and restores the caller's registers.
extern "C" void quill_checked_x64_call(const checked_call* call, checked_result* result);
asm(R"(
    .text
    .p2align 4
    .globl quill_checked_x64_call
quill_checked_x64_call:
    pushq %rbx
    pushq %rbp
    pushq %rdi
    pushq %rsi
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $168, %rsp
    movdqu %xmm6, 0(%rsp)
    movdqu %xmm7, 16(%rsp)
    movdqu %xmm8, 32(%rsp)
    movdqu %xmm9, 48(%rsp)
    movdqu %xmm10, 64(%rsp)
    movdqu %xmm11, 80(%rsp)
    movdqu %xmm12, 96(%rsp)
    movdqu %xmm13, 112(%rsp)
    movdqu %xmm14, 128(%rsp)
    movdqu %xmm15, 144(%rsp)
    movq %rdx, 160(%rsp)
    movq %rcx, %rax
    movq 40(%rax), %rbx
    movq 48(%rax), %rbp
    movq 56(%rax), %rdi
    movq 64(%rax), %rsi
    movq 72(%rax), %r12
    movq 80(%rax), %r13
    movq 88(%rax), %r14
    movq 96(%rax), %r15
    movdqu 104(%rax), %xmm6
    movdqu 120(%rax), %xmm7
    movdqu 136(%rax), %xmm8
    movdqu 152(%rax), %xmm9
    movdqu 168(%rax), %xmm10
    movdqu 184(%rax), %xmm11
    movdqu 200(%rax), %xmm12
    movdqu 216(%rax), %xmm13
    movdqu 232(%rax), %xmm14
    movdqu 248(%rax), %xmm15
    movq 8(%rax), %rcx
    movq 16(%rax), %rdx
    movq 24(%rax), %r8
    movq 32(%rax), %r9
    movq 0(%rax), %rax
    subq $32, %rsp
    callq *%rax
    addq $32, %rsp
    movq 160(%rsp), %rdx
    movq %rax, 0(%rdx)
    movq %rbx, 8(%rdx)
    movq %rbp, 16(%rdx)
    movq %rdi, 24(%rdx)
    movq %rsi, 32(%rdx)
    movq %r12, 40(%rdx)
    movq %r13, 48(%rdx)
    movq %r14, 56(%rdx)
    movq %r15, 64(%rdx)
    movdqu %xmm6, 72(%rdx)
    movdqu %xmm7, 88(%rdx)
    movdqu %xmm8, 104(%rdx)
    movdqu %xmm9, 120(%rdx)
    movdqu %xmm10, 136(%rdx)
    movdqu %xmm11, 152(%rdx)
    movdqu %xmm12, 168(%rdx)
    movdqu %xmm13, 184(%rdx)
    movdqu %xmm14, 200(%rdx)
    movdqu %xmm15, 216(%rdx)
    movdqu 0(%rsp), %xmm6
    movdqu 16(%rsp), %xmm7
    movdqu 32(%rsp), %xmm8
    movdqu 48(%rsp), %xmm9
    movdqu 64(%rsp), %xmm10
    movdqu 80(%rsp), %xmm11
    movdqu 96(%rsp), %xmm12
    movdqu 112(%rsp), %xmm13
    movdqu 128(%rsp), %xmm14
    movdqu 144(%rsp), %xmm15
    addq $168, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rsi
    popq %rdi
    popq %rbp
    popq %rbx
    retq
)");

namespace {

// Distinct, recognisable values for every preserved register.
register_file marked_registers() {
    register_file r;
    for (int i = 0; i < preserved_general_count; ++i)
        r.general[i] = 0x5157494c4c000000u + 0x0101010101u * static_cast<std::uint64_t>(i + 1);
    for (int i = 0; i < preserved_vector_count; ++i)
        for (int j = 0; j < 16; ++j)
            r.vector[i][j] = static_cast<unsigned char>(0xA0 + 16 * i + j);
    return r;
}

void expect_preserved(const register_file& before, const register_file& after, const char* what) {
    static const char* const general_names[preserved_general_count] = {"RBX", "RBP", "RDI", "RSI",
                                                                       "R12", "R13", "R14", "R15"};
    for (int i = 0; i < preserved_general_count; ++i)
        EXPECT_EQ(after.general[i], before.general[i]) << what << ": " << general_names[i];
    for (int i = 0; i < preserved_vector_count; ++i)
        EXPECT_EQ(std::memcmp(after.vector[i], before.vector[i], 16), 0)
            << what << ": XMM" << (i + 6);
}

std::uint64_t word_of(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

} // namespace

TEST(LibraryX64, CalleesKeepThePreservedRegisters) {
    loaded_library library(QUILLCORE_PATH);
    ASSERT_NE(library.handle, nullptr) << last_load_error();
    const void* get_hash_address = find_export(library.handle, "get_hash");
    const void* get_hash_w_address = find_export(library.handle, "get_hash_w");
    const void* get_id_address = find_export(library.handle, "get_id");
    ASSERT_NE(get_hash_address, nullptr);
    ASSERT_NE(get_hash_w_address, nullptr);
    ASSERT_NE(get_id_address, nullptr);
    const register_file marked = marked_registers();

    temp_dir dir;
    // Long enough that the block function (vector registers on AVX2
    // machines) runs many times.
    const file_hash_paths paths{dir.write("data", bytes(100000, 'q')), dir.file("missing")};
    for (const file_hash_call& c : file_hash_calls(paths, get_hash_address, get_hash_w_address)) {
        char text[129];
        checked_call call{c.function, {word_of(c.path), word_of(text), 0, 0}, marked};
        checked_result result{};
        quill_checked_x64_call(&call, &result);
        expect_preserved(marked, result.after, c.what);
        if (c.readable) {
            EXPECT_EQ(static_cast<std::int32_t>(result.rax), 1) << c.what;
            EXPECT_EQ(std::strlen(text), 128u) << c.what;
        } else {
            EXPECT_EQ(static_cast<std::int32_t>(result.rax), 0) << c.what;
            EXPECT_EQ(text[0], '\0') << c.what;
        }
    }

    char first[37], second[37];
    checked_call call{get_id_address, {word_of("abc"), 3, word_of(first), word_of(second)}, marked};
    checked_result result{};
    quill_checked_x64_call(&call, &result);
    expect_preserved(marked, result.after, "get_id");
    char first_again[37], second_again[37];
    reinterpret_cast<decltype(&get_id)>(get_id_address)("abc", 3, first_again, second_again);
    EXPECT_STREQ(first, first_again);
    EXPECT_STREQ(second, second_again);
    EXPECT_EQ(std::strlen(first), 36u);
}
