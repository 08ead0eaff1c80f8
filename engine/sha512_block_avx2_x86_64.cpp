// The AVX2 block functions for x86-64 (compiled with -mavx2 -mbmi -mbmi2;
// chosen only where CPUID reports all three): the schedule of one or two
// blocks in vector registers, staged with K on the stack, and the rounds in
// general registers with BMI2's rotates (sha512_block_staged_x86_64.h).
#include "sha512_block_staged_x86_64.h"

namespace {

// The schedule's sigmas from shifts (AVX2 has no 64-bit vector rotate), for
// one block (128 bits) and two (256).
struct avx2_sigmas {
    static QUILL_INLINE __m128i small_sigma0(__m128i x) { // x ror 1 ^ x ror 8 ^ x >> 7
        const __m128i r = _mm_xor_si128(_mm_srli_epi64(x, 1), _mm_srli_epi64(x, 8));
        const __m128i l = _mm_xor_si128(_mm_slli_epi64(x, 63), _mm_slli_epi64(x, 56));
        return _mm_xor_si128(_mm_xor_si128(r, l), _mm_srli_epi64(x, 7));
    }
    static QUILL_INLINE __m128i small_sigma1(__m128i x) { // x ror 19 ^ x ror 61 ^ x >> 6
        const __m128i r = _mm_xor_si128(_mm_srli_epi64(x, 19), _mm_srli_epi64(x, 61));
        const __m128i l = _mm_xor_si128(_mm_slli_epi64(x, 45), _mm_slli_epi64(x, 3));
        return _mm_xor_si128(_mm_xor_si128(r, l), _mm_srli_epi64(x, 6));
    }
    static QUILL_INLINE __m256i small_sigma0(__m256i x) {
        const __m256i r = _mm256_xor_si256(_mm256_srli_epi64(x, 1), _mm256_srli_epi64(x, 8));
        const __m256i l = _mm256_xor_si256(_mm256_slli_epi64(x, 63), _mm256_slli_epi64(x, 56));
        return _mm256_xor_si256(_mm256_xor_si256(r, l), _mm256_srli_epi64(x, 7));
    }
    static QUILL_INLINE __m256i small_sigma1(__m256i x) {
        const __m256i r = _mm256_xor_si256(_mm256_srli_epi64(x, 19), _mm256_srli_epi64(x, 61));
        const __m256i l = _mm256_xor_si256(_mm256_slli_epi64(x, 45), _mm256_slli_epi64(x, 3));
        return _mm256_xor_si256(_mm256_xor_si256(r, l), _mm256_srli_epi64(x, 6));
    }
};

using one_lane = staged::with_sigmas<staged::lanes_128, avx2_sigmas>;
using two_lanes = staged::with_sigmas<staged::lanes_256, avx2_sigmas>;

} // namespace

void sha512_block_avx2(sha512_context* context, const unsigned char* block) {
    staged::one_block<one_lane>(context, block);
}

void sha512_blocks_avx2(sha512_context* context, const unsigned char* blocks, std::size_t count) {
    staged::many_blocks<one_lane, two_lanes>(context, blocks, count);
}
