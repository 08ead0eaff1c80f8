// The AVX-512VL block functions for x86-64 (compiled with -mavx2 -mbmi
// -mbmi2 -mavx512f -mavx512vl; chosen only where CPUID reports all of them):
// those of sha512_block_avx2_x86_64.cpp with the schedule's sigmas shortened by the
// 64-bit vector rotate and a three-way xor in one instruction.
#include "sha512_block_staged_x86_64.h"

namespace {

constexpr int xor3 = 0x96; // the truth table of a ^ b ^ c

struct avx512_sigmas {
    static QUILL_INLINE __m128i small_sigma0(__m128i x) { // x ror 1 ^ x ror 8 ^ x >> 7
        return _mm_ternarylogic_epi64(_mm_ror_epi64(x, 1), _mm_ror_epi64(x, 8),
                                      _mm_srli_epi64(x, 7), xor3);
    }
    static QUILL_INLINE __m128i small_sigma1(__m128i x) { // x ror 19 ^ x ror 61 ^ x >> 6
        return _mm_ternarylogic_epi64(_mm_ror_epi64(x, 19), _mm_ror_epi64(x, 61),
                                      _mm_srli_epi64(x, 6), xor3);
    }
    static QUILL_INLINE __m256i small_sigma0(__m256i x) {
        return _mm256_ternarylogic_epi64(_mm256_ror_epi64(x, 1), _mm256_ror_epi64(x, 8),
                                         _mm256_srli_epi64(x, 7), xor3);
    }
    static QUILL_INLINE __m256i small_sigma1(__m256i x) {
        return _mm256_ternarylogic_epi64(_mm256_ror_epi64(x, 19), _mm256_ror_epi64(x, 61),
                                         _mm256_srli_epi64(x, 6), xor3);
    }
};

using one_lane = staged::with_sigmas<staged::lanes_128, avx512_sigmas>;
using two_lanes = staged::with_sigmas<staged::lanes_256, avx512_sigmas>;

} // namespace

void sha512_block_avx512(sha512_context* context, const unsigned char* block) {
    staged::one_block<one_lane>(context, block);
}

void sha512_blocks_avx512(sha512_context* context, const unsigned char* blocks, std::size_t count) {
    staged::many_blocks<one_lane, two_lanes>(context, blocks, count);
}
