// The AVX2 block function for x86-64 (compiled with -mavx2 -mbmi -mbmi2;
// chosen only where CPUID reports all three): the rounds in general
// registers, with BMI2's rotates that leave their source alone, and the
// message schedule two words at a time in vector registers, where it runs
// beside the rounds instead of taking their execution ports.
#include "sha512_blocks.h"

#include <immintrin.h>

namespace {

using u64 = std::uint64_t;
using v128 = __m128i;

#define QUILL_INLINE inline __attribute__((always_inline))

QUILL_INLINE u64 rotr(u64 x, int n) { return (x >> n) | (x << (64 - n)); }
QUILL_INLINE u64 big_sigma0(u64 x) { return rotr(x, 28) ^ rotr(x, 34) ^ rotr(x, 39); }
QUILL_INLINE u64 big_sigma1(u64 x) { return rotr(x, 14) ^ rotr(x, 18) ^ rotr(x, 41); }

QUILL_INLINE void round(u64 a, u64 b, u64 c, u64& d, u64 e, u64 f, u64 g, u64& h, u64 wk) {
    const u64 t1 = h + big_sigma1(e) + (((f ^ g) & e) ^ g) + wk;
    d += t1;
    h = t1 + big_sigma0(a) + (((a ^ b) & (b ^ c)) ^ b);
}

// The schedule's sigmas, two words at a time.
QUILL_INLINE v128 small_sigma0(v128 x) { // x ror 1 ^ x ror 8 ^ x >> 7
    const v128 r = _mm_xor_si128(_mm_srli_epi64(x, 1), _mm_srli_epi64(x, 8));
    const v128 l = _mm_xor_si128(_mm_slli_epi64(x, 63), _mm_slli_epi64(x, 56));
    return _mm_xor_si128(_mm_xor_si128(r, l), _mm_srli_epi64(x, 7));
}

QUILL_INLINE v128 small_sigma1(v128 x) { // x ror 19 ^ x ror 61 ^ x >> 6
    const v128 r = _mm_xor_si128(_mm_srli_epi64(x, 19), _mm_srli_epi64(x, 61));
    const v128 l = _mm_xor_si128(_mm_slli_epi64(x, 45), _mm_slli_epi64(x, 3));
    return _mm_xor_si128(_mm_xor_si128(r, l), _mm_srli_epi64(x, 6));
}

// Pair i of the schedule ring: slots 2i and 2i+1 of the record's buffer.
QUILL_INLINE v128 load_pair(const unsigned char* w, unsigned i) {
    return _mm_loadu_si128(reinterpret_cast<const v128*>(w + 16 * (i & 7)));
}

QUILL_INLINE void store_pair(unsigned char* w, unsigned i, v128 x) {
    _mm_storeu_si128(reinterpret_cast<v128*>(w + 16 * i), x);
}

// W(t), W(t+1) for t < 16 (t = 2i): read from the block before the slots are
// written, so the block may be the buffer itself.
QUILL_INLINE v128 first_pair(unsigned char* w, const unsigned char* block, unsigned i) {
    const v128 reverse_each_word =
        _mm_set_epi8(8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7);
    const v128 x = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const v128*>(block + 16 * i)),
                                    reverse_each_word);
    store_pair(w, i, x);
    return x;
}

// W(t), W(t+1) for t >= 16 (t % 16 = 2i), renewed in the pair that held
// W(t-16), W(t-15).
QUILL_INLINE v128 next_pair(unsigned char* w, unsigned i) {
    const v128 w16 = load_pair(w, i);
    const v128 w15 = _mm_alignr_epi8(load_pair(w, i + 1), w16, 8);
    const v128 w7 = _mm_alignr_epi8(load_pair(w, i + 5), load_pair(w, i + 4), 8);
    const v128 w2 = load_pair(w, i + 7);
    const v128 x =
        _mm_add_epi64(_mm_add_epi64(w16, small_sigma0(w15)), _mm_add_epi64(w7, small_sigma1(w2)));
    store_pair(w, i, x);
    return x;
}

// Rounds t..t+15, with `pair(i)` giving W(t+2i), W(t+2i+1).
template <typename source>
QUILL_INLINE void sixteen_rounds(u64& a, u64& b, u64& c, u64& d, u64& e, u64& f, u64& g, u64& h,
                                 unsigned t, source pair) {
    const v128* k = reinterpret_cast<const v128*>(sha512_round_constants + t);
    for (unsigned i = 0; i < 8; i += 4) {
        v128 wk = _mm_add_epi64(pair(i + 0), _mm_load_si128(k + i + 0));
        round(a, b, c, d, e, f, g, h, u64(_mm_cvtsi128_si64(wk)));
        round(h, a, b, c, d, e, f, g, u64(_mm_extract_epi64(wk, 1)));
        wk = _mm_add_epi64(pair(i + 1), _mm_load_si128(k + i + 1));
        round(g, h, a, b, c, d, e, f, u64(_mm_cvtsi128_si64(wk)));
        round(f, g, h, a, b, c, d, e, u64(_mm_extract_epi64(wk, 1)));
        wk = _mm_add_epi64(pair(i + 2), _mm_load_si128(k + i + 2));
        round(e, f, g, h, a, b, c, d, u64(_mm_cvtsi128_si64(wk)));
        round(d, e, f, g, h, a, b, c, u64(_mm_extract_epi64(wk, 1)));
        wk = _mm_add_epi64(pair(i + 3), _mm_load_si128(k + i + 3));
        round(c, d, e, f, g, h, a, b, u64(_mm_cvtsi128_si64(wk)));
        round(b, c, d, e, f, g, h, a, u64(_mm_extract_epi64(wk, 1)));
    }
}

#undef QUILL_INLINE

} // namespace

void sha512_block_avx2(sha512_context* context, const unsigned char* block) {
    u64* const s = context->state;
    unsigned char* const w = context->buffer;
    u64 a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];

    sixteen_rounds(a, b, c, d, e, f, g, h, 0, [&](unsigned i) { return first_pair(w, block, i); });
    for (unsigned t = 16; t < 80; t += 16)
        sixteen_rounds(a, b, c, d, e, f, g, h, t, [&](unsigned i) { return next_pair(w, i); });

    s[0] += a;
    s[1] += b;
    s[2] += c;
    s[3] += d;
    s[4] += e;
    s[5] += f;
    s[6] += g;
    s[7] += h;
}
