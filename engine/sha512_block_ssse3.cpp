// The SSSE3 block function (compiled with -mssse3; chosen only where CPUID
// reports SSSE3): byte shuffles for the big-endian loads and byte alignment
// for the words that straddle two schedule pairs.
#include "sha512_block_sse.h"

#include <tmmintrin.h>

namespace {

struct ssse3_ops {
    static inline __attribute__((always_inline)) __m128i load_big_endian(const unsigned char* p) {
        const __m128i reverse_each_word =
            _mm_set_epi8(8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7);
        return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                reverse_each_word);
    }
    static inline __attribute__((always_inline)) __m128i straddle(__m128i lo, __m128i hi) {
        return _mm_alignr_epi8(hi, lo, 8);
    }
};

} // namespace

void sha512_block_ssse3(sha512_context* context, const unsigned char* block) {
    sse::block<ssse3_ops>(context, block);
}
