// The portable SHA-512 block function, for any processor; the faster ones for
// particular processors sit beside it in files of their own.
#include "sha512_private.h"

namespace {

using u64 = std::uint64_t;

constexpr const u64* K = sha512_round_constants;

// FIPS 180-2 section 4.1.3.
inline u64 rotr(u64 x, int n) { return (x >> n) | (x << (64 - n)); }
inline u64 ch(u64 x, u64 y, u64 z) { return (x & (y ^ z)) ^ z; }
inline u64 maj(u64 x, u64 y, u64 z) { return (x & (y | z)) | (y & z); }
inline u64 big_sigma0(u64 x) { return rotr(x, 28) ^ rotr(x, 34) ^ rotr(x, 39); }
inline u64 big_sigma1(u64 x) { return rotr(x, 14) ^ rotr(x, 18) ^ rotr(x, 41); }
inline u64 small_sigma0(u64 x) { return rotr(x, 1) ^ rotr(x, 8) ^ (x >> 7); }
inline u64 small_sigma1(u64 x) { return rotr(x, 19) ^ rotr(x, 61) ^ (x >> 6); }

// One round. Only d and h change; the caller rotates the roles of a..h from
// one call to the next instead of moving eight values around.
inline void round(u64 a, u64 b, u64 c, u64& d, u64 e, u64 f, u64 g, u64& h, u64 k, u64 w) {
    const u64 t1 = h + big_sigma1(e) + ch(e, f, g) + k + w;
    d += t1;
    h = t1 + big_sigma0(a) + maj(a, b, c);
}

// Wt for t < 16, kept in slot t: read before the slot is written, so the
// block may be the buffer itself.
inline u64 load_word(unsigned char* slot, const unsigned char* group) {
    const u64 w = quill::load64_be(group);
    quill::store64_native(slot, w);
    return w;
}

// Wt = W(t-16) + s1(W(t-2)) + W(t-7) + s0(W(t-15)), renewed in the slot that
// held W(t-16). The caller names the slots by fixed offsets from two pointers
// (the half of the ring that t is in, and the other half), which spares the
// `& 15` of every index.
inline u64 next_word(unsigned char* slot, const unsigned char* w2, const unsigned char* w7,
                     const unsigned char* w15) {
    using quill::load64_native;
    const u64 w = load64_native(slot) + small_sigma1(load64_native(w2)) + load64_native(w7) +
                  small_sigma0(load64_native(w15));
    quill::store64_native(slot, w);
    return w;
}

} // namespace

void sha512_block_portable(sha512_context* context, const unsigned char* block) {
    u64 a = context->state[0], b = context->state[1], c = context->state[2], d = context->state[3];
    u64 e = context->state[4], f = context->state[5], g = context->state[6], h = context->state[7];
    unsigned char* const w = context->buffer;

    for (unsigned t = 0; t < 16; t += 8) {
        unsigned char* p = w + 8 * t;
        const unsigned char* in = block + 8 * t;
        round(a, b, c, d, e, f, g, h, K[t + 0], load_word(p + 0, in + 0));
        round(h, a, b, c, d, e, f, g, K[t + 1], load_word(p + 8, in + 8));
        round(g, h, a, b, c, d, e, f, K[t + 2], load_word(p + 16, in + 16));
        round(f, g, h, a, b, c, d, e, K[t + 3], load_word(p + 24, in + 24));
        round(e, f, g, h, a, b, c, d, K[t + 4], load_word(p + 32, in + 32));
        round(d, e, f, g, h, a, b, c, K[t + 5], load_word(p + 40, in + 40));
        round(c, d, e, f, g, h, a, b, K[t + 6], load_word(p + 48, in + 48));
        round(b, c, d, e, f, g, h, a, K[t + 7], load_word(p + 56, in + 56));
    }
    // Slot j holds W(t) with j = t % 16; p is the half of the ring t is in,
    // q the other half, so W(t-2), W(t-7) and W(t-15) sit at fixed offsets.
    for (unsigned t = 16; t < 80; t += 8) {
        unsigned char* p = w + 8 * (t & 8);
        unsigned char* q = w + 8 * ((t & 8) ^ 8);
        round(a, b, c, d, e, f, g, h, K[t + 0], next_word(p + 0, q + 48, q + 8, p + 8));
        round(h, a, b, c, d, e, f, g, K[t + 1], next_word(p + 8, q + 56, q + 16, p + 16));
        round(g, h, a, b, c, d, e, f, K[t + 2], next_word(p + 16, p + 0, q + 24, p + 24));
        round(f, g, h, a, b, c, d, e, K[t + 3], next_word(p + 24, p + 8, q + 32, p + 32));
        round(e, f, g, h, a, b, c, d, K[t + 4], next_word(p + 32, p + 16, q + 40, p + 40));
        round(d, e, f, g, h, a, b, c, K[t + 5], next_word(p + 40, p + 24, q + 48, p + 48));
        round(c, d, e, f, g, h, a, b, K[t + 6], next_word(p + 48, p + 32, q + 56, p + 56));
        round(b, c, d, e, f, g, h, a, K[t + 7], next_word(p + 56, p + 40, p + 0, q + 0));
    }

    context->state[0] += a;
    context->state[1] += b;
    context->state[2] += c;
    context->state[3] += d;
    context->state[4] += e;
    context->state[5] += f;
    context->state[6] += g;
    context->state[7] += h;
}
