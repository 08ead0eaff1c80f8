// The SSE2 block function (compiled with -msse2; chosen only where CPUID
// reports SSE2).
#include "sha512_block_sse.h"

namespace {

struct sse2_ops {
    // Two big-endian words: bytes swapped within 16-bit lanes, then the four
    // lanes of each half reversed.
    static QUILL_INLINE __m128i load_big_endian(const unsigned char* p) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        x = _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
        x = _mm_shufflelo_epi16(x, 0x1b);
        return _mm_shufflehi_epi16(x, 0x1b);
    }
    // The high word of lo and the low word of hi.
    static QUILL_INLINE __m128i straddle(__m128i lo, __m128i hi) {
        return _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(lo), _mm_castsi128_pd(hi), 1));
    }
};

} // namespace

void sha512_block_sse2(sha512_context* context, const unsigned char* block) {
    sse::block<sse2_ops>(context, block);
}
