// 32-bit Windows only: quillcore.dll's __stdcall convention, checked on the
// stack pointer itself.
#include "quillcore.h"

#include "library/file_hash_calls.h"
#include "library/loader.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace testing_support;

namespace {

// A call made by hand: the function's address and its four argument slots,
// of which the first `count` are pushed.
struct raw_call {
    const void* function;
    std::uint32_t arguments[4];
};

struct raw_result {
    std::int32_t esp_change; // ESP after the call minus ESP before its pushes
    std::uint32_t eax;
};

// Pushes the arguments right to left (from a 16-byte aligned stack), calls,
// and measures ESP: a __stdcall callee leaves it where it was before the
// pushes, a caller-cleans one leaves it 4 * count lower. ESP is put back
// from a callee-saved register either way.
raw_result call_with_two(const raw_call& call) {
    raw_result r;
    asm volatile("movl %%esp, %%esi\n\t"
                 "andl $-16, %%esp\n\t"
                 "subl $8, %%esp\n\t"
                 "movl %%esp, %%edi\n\t"
                 "pushl 8(%[call])\n\t"
                 "pushl 4(%[call])\n\t"
                 "calll *(%[call])\n\t"
                 "movl %%eax, %%edx\n\t"
                 "movl %%esp, %%eax\n\t"
                 "subl %%edi, %%eax\n\t"
                 "movl %%esi, %%esp"
                 : "=a"(r.esp_change), "=d"(r.eax)
                 : [call] "b"(&call)
                 : "ecx", "esi", "edi", "memory", "cc");
    return r;
}

raw_result call_with_four(const raw_call& call) {
    raw_result r;
    asm volatile("movl %%esp, %%esi\n\t"
                 "andl $-16, %%esp\n\t"
                 "movl %%esp, %%edi\n\t"
                 "pushl 16(%[call])\n\t"
                 "pushl 12(%[call])\n\t"
                 "pushl 8(%[call])\n\t"
                 "pushl 4(%[call])\n\t"
                 "calll *(%[call])\n\t"
                 "movl %%eax, %%edx\n\t"
                 "movl %%esp, %%eax\n\t"
                 "subl %%edi, %%eax\n\t"
                 "movl %%esi, %%esp"
                 : "=a"(r.esp_change), "=d"(r.eax)
                 : [call] "b"(&call)
                 : "ecx", "esi", "edi", "memory", "cc");
    return r;
}

std::uint32_t word_of(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

} // namespace

TEST(LibraryStdcall, CalleesLeaveTheStackBalanced) {
    loaded_library library(QUILLCORE_PATH);
    ASSERT_NE(library.handle, nullptr) << last_load_error();
    const void* get_hash_address = find_export(library.handle, "get_hash");
    const void* get_hash_w_address = find_export(library.handle, "get_hash_w");
    const void* get_id_address = find_export(library.handle, "get_id");
    ASSERT_NE(get_hash_address, nullptr);
    ASSERT_NE(get_hash_w_address, nullptr);
    ASSERT_NE(get_id_address, nullptr);

    temp_dir dir;
    const file_hash_paths paths{dir.write("abc", {'a', 'b', 'c'}), dir.file("missing")};
    for (const file_hash_call& c : file_hash_calls(paths, get_hash_address, get_hash_w_address)) {
        char text[129];
        const raw_result r = call_with_two({c.function, {word_of(c.path), word_of(text), 0, 0}});
        EXPECT_EQ(r.esp_change, 0) << c.what;
        if (c.readable) {
            EXPECT_EQ(r.eax, word_of(text + 128)) << c.what;
            EXPECT_EQ(std::strlen(text), 128u) << c.what;
        } else {
            EXPECT_EQ(r.eax, 0u) << c.what;
            EXPECT_EQ(text[0], '\0') << c.what;
        }
    }

    char first[37], second[37];
    const raw_result r =
        call_with_four({get_id_address, {word_of("abc"), 3, word_of(first), word_of(second)}});
    EXPECT_EQ(r.esp_change, 0);
    EXPECT_EQ(std::strlen(first), 36u);
    EXPECT_EQ(std::strlen(second), 36u);

    // The same calls through typed __stdcall pointers, as a C or C++ caller
    // writes them.
    auto typed_get_hash = reinterpret_cast<decltype(&get_hash)>(get_hash_address);
    auto typed_get_id = reinterpret_cast<decltype(&get_id)>(get_id_address);
    char text[129];
    EXPECT_NE(typed_get_hash(paths.path.c_str(), text), 0);
    char first_again[37], second_again[37];
    typed_get_id("abc", 3, first_again, second_again);
    EXPECT_STREQ(first_again, first);
    EXPECT_STREQ(second_again, second);
}
