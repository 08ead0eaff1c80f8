// The two operations of the SSSE3 instruction set that sha512_block_sse.h
// leaves to its includer: byte shuffles for the big-endian loads and byte
// alignment for the words that straddle two schedule pairs. Shared by the
// SSSE3 file and the AVX file (which compiles the same code with VEX
// encodings); every name has internal linkage, so each file keeps its own.
#ifndef QUILL_ENGINE_SHA512_BLOCK_SSSE3_OPS_H
#define QUILL_ENGINE_SHA512_BLOCK_SSSE3_OPS_H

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

#endif
