// The portable SHA-512 block function, in a file of its own so that faster
// versions can be put beside it.
#include "sha512.h"
#include "sha512_private.h"

namespace {

using u64 = std::uint64_t;

// SHA-512 constants K0..K79, FIPS 180-2 section 4.2.3.
constexpr u64 K[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc,
    0x3956c25bf348b538, 0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118,
    0xd807aa98a3030242, 0x12835b0145706fbe, 0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2,
    0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235, 0xc19bf174cf692694,
    0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5,
    0x983e5152ee66dfab, 0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4,
    0xc6e00bf33da88fc2, 0xd5a79147930aa725, 0x06ca6351e003826f, 0x142929670a0e6e70,
    0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed, 0x53380d139d95b3df,
    0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30,
    0xd192e819d6ef5218, 0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8,
    0x19a4c116b8d2d0c8, 0x1e376c085141ab53, 0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8,
    0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373, 0x682e6ff3d6b2b8a3,
    0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b,
    0xca273eceea26619c, 0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178,
    0x06f067aa72176fba, 0x0a637dc5a2c898a6, 0x113f9804bef90dae, 0x1b710b35131c471b,
    0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc, 0x431d67c49c100d4c,
    0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817,
};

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

// Schedule slot j of the record's buffer.
inline unsigned char* slot(sha512_context* context, unsigned j) {
    return context->buffer + 8 * (j & 15);
}

// Wt for t < 16: read group t of the block before slot t is written, so the
// block may be the buffer itself.
inline u64 load_word(sha512_context* context, const unsigned char* block, unsigned t) {
    const u64 w = quill::load64_be(block + 8 * t);
    quill::store64_native(slot(context, t), w);
    return w;
}

// Wt for t >= 16, renewed in place in slot t mod 16 (which held W(t-16)).
inline u64 next_word(sha512_context* context, unsigned t) {
    const u64 w = quill::load64_native(slot(context, t)) +
                  small_sigma1(quill::load64_native(slot(context, t + 14))) +
                  quill::load64_native(slot(context, t + 9)) +
                  small_sigma0(quill::load64_native(slot(context, t + 1)));
    quill::store64_native(slot(context, t), w);
    return w;
}

} // namespace

void sha512_transform(sha512_context* context, const unsigned char* block) {
    u64 a = context->state[0], b = context->state[1], c = context->state[2], d = context->state[3];
    u64 e = context->state[4], f = context->state[5], g = context->state[6], h = context->state[7];

    for (unsigned t = 0; t < 16; t += 8) {
        round(a, b, c, d, e, f, g, h, K[t + 0], load_word(context, block, t + 0));
        round(h, a, b, c, d, e, f, g, K[t + 1], load_word(context, block, t + 1));
        round(g, h, a, b, c, d, e, f, K[t + 2], load_word(context, block, t + 2));
        round(f, g, h, a, b, c, d, e, K[t + 3], load_word(context, block, t + 3));
        round(e, f, g, h, a, b, c, d, K[t + 4], load_word(context, block, t + 4));
        round(d, e, f, g, h, a, b, c, K[t + 5], load_word(context, block, t + 5));
        round(c, d, e, f, g, h, a, b, K[t + 6], load_word(context, block, t + 6));
        round(b, c, d, e, f, g, h, a, K[t + 7], load_word(context, block, t + 7));
    }
    for (unsigned t = 16; t < 80; t += 8) {
        round(a, b, c, d, e, f, g, h, K[t + 0], next_word(context, t + 0));
        round(h, a, b, c, d, e, f, g, K[t + 1], next_word(context, t + 1));
        round(g, h, a, b, c, d, e, f, K[t + 2], next_word(context, t + 2));
        round(f, g, h, a, b, c, d, e, K[t + 3], next_word(context, t + 3));
        round(e, f, g, h, a, b, c, d, K[t + 4], next_word(context, t + 4));
        round(d, e, f, g, h, a, b, c, K[t + 5], next_word(context, t + 5));
        round(c, d, e, f, g, h, a, b, K[t + 6], next_word(context, t + 6));
        round(b, c, d, e, f, g, h, a, K[t + 7], next_word(context, t + 7));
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
