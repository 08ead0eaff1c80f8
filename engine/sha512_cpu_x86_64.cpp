// x86-64: 64-bit registers make the portable function fast already; AVX2 adds
// a vectorised message schedule and BMI2 rotates. SSE2 and SSSE3 are listed
// for the tests and benchmarks but not chosen: their vector rounds lose to
// the general registers here.
#include "sha512_cpu.h"

#include <iterator>

namespace {

bool has_ssse3() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}
bool has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2");
}

} // namespace

extern const sha512_block_entry sha512_block_table[] = {
    {"portable", sha512_block_portable, sha512_usable_everywhere},
    {"sse2", sha512_block_sse2, sha512_usable_everywhere},
    {"ssse3", sha512_block_ssse3, has_ssse3},
    {"avx2", sha512_block_avx2, has_avx2},
};
extern const std::size_t sha512_block_table_length = std::size(sha512_block_table);

sha512_block_function sha512_best_block_function() {
    if (has_avx2()) return sha512_block_avx2;
    return sha512_block_portable;
}
