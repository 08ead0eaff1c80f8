// x86-64: 64-bit registers make the portable function fast already; AVX2 adds
// the schedule of two blocks at once in vector registers, staged with K on
// the stack, and BMI2 rotates; AVX-512VL shortens that schedule's sigmas.
// SSE2 and SSSE3 vector rounds lose to the general registers here, so there
// are none.
#include "sha512_private.h"

#include <iterator>

namespace {

bool has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2");
}
bool has_avx512vl() {
    return has_avx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}

} // namespace

// Least preferred first; the engine runs the last one this processor can.
extern const sha512_block_entry sha512_block_table[] = {
    {"portable", sha512_block_portable, sha512_usable_everywhere},
    {"avx2", sha512_block_avx2, has_avx2, sha512_blocks_avx2},
    {"avx512", sha512_block_avx512, has_avx512vl, sha512_blocks_avx512},
};
extern const std::size_t sha512_block_table_length = std::size(sha512_block_table);
