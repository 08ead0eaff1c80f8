// The SSE2 block function, for the 32-bit x86 processors without SSSE3
// (compiled with -msse2; chosen only where CPUID reports SSE2): the 64-bit
// arithmetic in the low lanes of SSE registers, since the general registers
// hold only 32 bits, and the message schedule two words at a time.
#include "sha512_private.h"

#include <emmintrin.h>

namespace {

using v128 = __m128i;

QUILL_INLINE v128 add(v128 x, v128 y) { return _mm_add_epi64(x, y); }
QUILL_INLINE v128 xor_(v128 x, v128 y) { return _mm_xor_si128(x, y); }
QUILL_INLINE v128 and_(v128 x, v128 y) { return _mm_and_si128(x, y); }

// Two big-endian words: bytes swapped within 16-bit lanes, then the four
// lanes of each half reversed.
QUILL_INLINE v128 load_big_endian(const unsigned char* p) {
    v128 x = _mm_loadu_si128(reinterpret_cast<const v128*>(p));
    x = _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
    x = _mm_shufflelo_epi16(x, 0x1b);
    return _mm_shufflehi_epi16(x, 0x1b);
}

// The high word of lo and the low word of hi.
QUILL_INLINE v128 straddle(v128 lo, v128 hi) {
    return _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(lo), _mm_castsi128_pd(hi), 1));
}

// Each sigma as two chains of shifts, one right and one left, every term
// shifted on from the one before instead of from x; the terms of a rotation
// have no bits in common, so xor joins them as well as or.
QUILL_INLINE v128 big_sigma0(v128 x) { // x ror 28 ^ x ror 34 ^ x ror 39
    v128 r = _mm_srli_epi64(x, 28), l = _mm_slli_epi64(x, 25);
    v128 s = xor_(r, l);
    r = _mm_srli_epi64(r, 6), l = _mm_slli_epi64(l, 5);
    s = xor_(s, xor_(r, l));
    r = _mm_srli_epi64(r, 5), l = _mm_slli_epi64(l, 6);
    return xor_(s, xor_(r, l));
}

QUILL_INLINE v128 big_sigma1(v128 x) { // x ror 14 ^ x ror 18 ^ x ror 41
    v128 r = _mm_srli_epi64(x, 14), l = _mm_slli_epi64(x, 23);
    v128 s = xor_(r, l);
    r = _mm_srli_epi64(r, 4), l = _mm_slli_epi64(l, 23);
    s = xor_(s, xor_(r, l));
    r = _mm_srli_epi64(r, 23), l = _mm_slli_epi64(l, 4);
    return xor_(s, xor_(r, l));
}

QUILL_INLINE v128 small_sigma0(v128 x) { // x ror 1 ^ x ror 8 ^ x >> 7
    v128 r = _mm_srli_epi64(x, 1), l = _mm_slli_epi64(x, 56);
    v128 s = xor_(r, l);
    r = _mm_srli_epi64(r, 6), l = _mm_slli_epi64(l, 7);
    s = xor_(s, xor_(r, l));
    return xor_(s, _mm_srli_epi64(r, 1));
}

QUILL_INLINE v128 small_sigma1(v128 x) { // x ror 19 ^ x ror 61 ^ x >> 6
    v128 r = _mm_srli_epi64(x, 6), l = _mm_slli_epi64(x, 3);
    v128 s = xor_(r, l);
    r = _mm_srli_epi64(r, 13), l = _mm_slli_epi64(l, 42);
    s = xor_(s, xor_(r, l));
    return xor_(s, _mm_srli_epi64(r, 42));
}

// One round in the low lanes; only d and h change, the caller rotates roles.
QUILL_INLINE void round(v128 a, v128 b, v128 c, v128& d, v128 e, v128 f, v128 g, v128& h, v128 wk) {
    const v128 ch = xor_(and_(xor_(f, g), e), g);
    const v128 maj = xor_(and_(xor_(a, b), xor_(b, c)), b);
    const v128 t1 = add(add(h, wk), add(big_sigma1(e), ch));
    d = add(d, t1);
    h = add(t1, add(big_sigma0(a), maj));
}

QUILL_INLINE v128 high(v128 x) { return _mm_unpackhi_epi64(x, x); }

// Pair i of the schedule ring: slots 2i and 2i+1 of the record's buffer.
QUILL_INLINE v128 load_pair(const unsigned char* w, unsigned i) {
    return _mm_loadu_si128(reinterpret_cast<const v128*>(w + 16 * (i & 7)));
}
QUILL_INLINE void store_pair(unsigned char* w, unsigned i, v128 x) {
    _mm_storeu_si128(reinterpret_cast<v128*>(w + 16 * i), x);
}

QUILL_INLINE v128 round_constants(unsigned t) {
    return _mm_load_si128(reinterpret_cast<const v128*>(sha512_round_constants + t));
}

// W(t), W(t+1) for t < 16 (t = 2i): read from the block before the slots are
// written, so the block may be the buffer itself.
QUILL_INLINE v128 first_pair(unsigned char* w, const unsigned char* block, unsigned i) {
    const v128 x = load_big_endian(block + 16 * i);
    store_pair(w, i, x);
    return x;
}

// W(t), W(t+1) for t >= 16 (t % 16 = 2i), renewed in the pair that held
// W(t-16), W(t-15). W(t-15), W(t-14) and W(t-7), W(t-6) straddle two pairs.
QUILL_INLINE v128 next_pair(unsigned char* w, unsigned i) {
    const v128 w16 = load_pair(w, i);
    const v128 w15 = straddle(w16, load_pair(w, i + 1));
    const v128 w7 = straddle(load_pair(w, i + 4), load_pair(w, i + 5));
    const v128 w2 = load_pair(w, i + 7);
    const v128 x = add(add(w16, small_sigma0(w15)), add(w7, small_sigma1(w2)));
    store_pair(w, i, x);
    return x;
}

// Rounds t..t+15, with `pair(i)` giving W(t+2i), W(t+2i+1).
template <typename source>
QUILL_INLINE void sixteen_rounds(v128& a, v128& b, v128& c, v128& d, v128& e, v128& f, v128& g,
                                 v128& h, unsigned t, source pair) {
    for (unsigned i = 0; i < 8; i += 4) {
        v128 wk = add(pair(i + 0), round_constants(t + 2 * i + 0));
        round(a, b, c, d, e, f, g, h, wk);
        round(h, a, b, c, d, e, f, g, high(wk));
        wk = add(pair(i + 1), round_constants(t + 2 * i + 2));
        round(g, h, a, b, c, d, e, f, wk);
        round(f, g, h, a, b, c, d, e, high(wk));
        wk = add(pair(i + 2), round_constants(t + 2 * i + 4));
        round(e, f, g, h, a, b, c, d, wk);
        round(d, e, f, g, h, a, b, c, high(wk));
        wk = add(pair(i + 3), round_constants(t + 2 * i + 6));
        round(c, d, e, f, g, h, a, b, wk);
        round(b, c, d, e, f, g, h, a, high(wk));
    }
}

QUILL_INLINE v128 load_word(const std::uint64_t* p) {
    return _mm_loadl_epi64(reinterpret_cast<const v128*>(p));
}
QUILL_INLINE void add_to_word(std::uint64_t* p, v128 x) {
    _mm_storel_epi64(reinterpret_cast<v128*>(p), add(load_word(p), x));
}

} // namespace

void sha512_block_sse2(sha512_context* context, const unsigned char* block) {
    std::uint64_t* const s = context->state;
    unsigned char* const w = context->buffer;
    v128 a = load_word(s + 0), b = load_word(s + 1), c = load_word(s + 2), d = load_word(s + 3);
    v128 e = load_word(s + 4), f = load_word(s + 5), g = load_word(s + 6), h = load_word(s + 7);

    sixteen_rounds(a, b, c, d, e, f, g, h, 0, [&](unsigned i) { return first_pair(w, block, i); });
    for (unsigned t = 16; t < 80; t += 16)
        sixteen_rounds(a, b, c, d, e, f, g, h, t, [&](unsigned i) { return next_pair(w, i); });

    add_to_word(s + 0, a);
    add_to_word(s + 1, b);
    add_to_word(s + 2, c);
    add_to_word(s + 3, d);
    add_to_word(s + 4, e);
    add_to_word(s + 5, f);
    add_to_word(s + 6, g);
    add_to_word(s + 7, h);
}
