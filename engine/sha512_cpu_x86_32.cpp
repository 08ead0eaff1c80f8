// 32-bit x86: the vector unit does the 64-bit arithmetic where there is one.
// The order follows the static estimates `scripts/bench.sh m32` prints and
// the timings where the kernel runs 32-bit programs: avx512 (rotates and
// three-input logic on the avx rounds) before avx2 (the rounds on pairs of
// words, with per-lane shifts), avx2 before avx on every AVX2 processor
// estimated or timed, avx before mmx_ssse3, which beats SSSE3 intrinsics
// and so leaves them no processor; sse2 for the processors without SSSE3.
#include "sha512_private.h"

#include <iterator>

namespace {

bool has_sse2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2");
}
bool has_ssse3() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}
// libgcc's answer for "avx" already asks XGETBV: it reports AVX only when
// CPUID has OSXSAVE and XCR0 shows the system saving the XMM and YMM state.
bool has_avx() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}
// libgcc's "avx2" implies its "avx", and so the system saving the YMM state.
bool has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
// Likewise libgcc reports AVX512F and AVX512VL only when XCR0 shows the
// system saving the opmask and the whole ZMM state (bits 5, 6 and 7) beside
// the XMM and YMM state.
bool has_avx512vl() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}

} // namespace

// Least preferred first; the engine runs the last one this processor can.
extern const sha512_block_entry sha512_block_table[] = {
    {"portable", sha512_block_portable, sha512_usable_everywhere},
    {"sse2", sha512_block_sse2, has_sse2},
    {"mmx_ssse3", sha512_block_mmx_ssse3, has_ssse3},
    {"avx", sha512_block_avx, has_avx},
    {"avx2", sha512_block_avx2, has_avx2},
    {"avx512", sha512_block_avx512, has_avx512vl},
};
extern const std::size_t sha512_block_table_length = std::size(sha512_block_table);
