// 32-bit x86: the vector unit does the 64-bit arithmetic where there is one.
// The order of choice follows the static estimate `scripts/bench.sh m32`
// prints: avx first, then mmx, which beats the SSSE3 intrinsics; those stay
// listed for the tests and benchmarks.
#include "sha512_cpu.h"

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

// Positions in the table below.
enum : std::size_t { portable, sse2, ssse3, mmx, avx };

} // namespace

extern const sha512_block_entry sha512_block_table[] = {
    {"portable", sha512_block_portable, sha512_usable_everywhere},
    {"sse2", sha512_block_sse2, has_sse2},
    {"ssse3", sha512_block_ssse3, has_ssse3},
    {"mmx", sha512_block_mmx, has_ssse3},
    {"avx", sha512_block_avx, has_avx},
};
extern const std::size_t sha512_block_table_length = std::size(sha512_block_table);

const sha512_block_entry* sha512_best_block_entry() {
    if (has_avx()) return &sha512_block_table[avx];
    if (has_ssse3()) return &sha512_block_table[mmx];
    if (has_sse2()) return &sha512_block_table[sse2];
    return &sha512_block_table[portable];
}
