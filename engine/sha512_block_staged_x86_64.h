// The x86-64 block functions that stage the message schedule on the stack:
// the schedule of one block (128-bit vectors) or of two blocks at once (one
// block per 128-bit lane of a 256-bit vector) is computed in vector
// registers, K is added, and W+K is stored in a staging area from which the
// rounds, in general registers, take one word per round as a memory operand.
// The schedule work of both blocks runs beside the rounds of the first; the
// second block's rounds then only read the staging area.
//
// Included by one file per instruction set (sha512_block_avx2_x86_64.cpp,
// sha512_block_avx512_x86_64.cpp), which supplies the vector operations as a struct
// (see those files); every name here has internal linkage, so no code built
// for one instruction set is shared with a file built for another.
//
// Contract beyond sha512_transform's: the staging area belongs to the
// caller's frame (staging_words below), the rounds read the caller's blocks
// only, and after the call the record's buffer holds W64..W79 of the last
// block, as the portable function leaves it.
#ifndef QUILL_ENGINE_SHA512_BLOCK_STAGED_X86_64_H
#define QUILL_ENGINE_SHA512_BLOCK_STAGED_X86_64_H

#include "sha512_private.h"

#include <array>
#include <immintrin.h>

namespace {
namespace staged {

using u64 = std::uint64_t;

// W+K of 80 rounds for up to two blocks: 1280 bytes.
constexpr std::size_t staging_words = 2 * 80;

// The rounds in general registers, written out in assembly so that the
// order of their instructions is ours, not the compiler's; the compiler still
// picks the registers (so both x86-64 calling conventions are its business)
// and renames a..h from round to round for free.
//
// Two values ride from one round to the next, off the critical path: bc, the
// a ^ b of the round before, which is this round's b ^ c for
// Maj = ((a ^ b) & (b ^ c)) ^ b; and s0, Sigma0 of the round before's a,
// which that round leaves out of its new a and this one adds in first.
struct state {
    u64 a, b, c, d, e, f, g, h;
    u64 bc, s0;
};

// One round; a (which gets the pending Sigma0), d and h change, the caller
// rotates the roles of a..h, and of bc and ab from one round to the next. h
// collects W+K, Ch's two terms (which have no bits in common, so they are
// added) and Sigma1(e), and d then takes h: the chain from e to the new e is
// five operations (andn or and, then three adds into h, and the one into d;
// or rorx, xor, xor, add into h, add into d). Every addition of two
// registers is a lea, as in OpenSSL's rounds: no flags, and on the Zen cores
// (in llvm-mca's models at least) they may go to the address units, beside
// the four integer ALUs that the rest of the round fills.
//
// What the registers that change roles hold, in the order of the code:
//   s0  on entry the round before's Sigma0, added into a first; then ~e & g,
//       then e & f, each added into h; then this round's Sigma0(a), built
//       from the last three rorx and left for the next round;
//   ab  Sigma1(e) as it is built, until it is added into h; then a ^ b, which
//       the next round takes as its bc;
//   t   each rotation, from its rorx to the xor that takes it in;
//   bc  on entry b ^ c; then (a ^ b) & (b ^ c); then Maj(a, b, c), added
//       into h last; the next round's ab.
//
// Two rounds make one asm statement (two_rounds), so that the compiler puts
// no copies of its own between them: the roles rotate in the text, by
// operand name, and from one statement to the next in the operands given.
#define QUILL_SHA512_ROUND(a, b, d, e, f, g, h, bc, ab, wk)                                        \
    "addq %[" #wk "], %[" #h "]\n\t"                                                               \
    "leaq (%[" #a "],%[s0]), %[" #a "]\n\t"                                                        \
    "rorxq $41, %[" #e "], %[" #ab "]\n\t"                                                         \
    "rorxq $18, %[" #e "], %[t]\n\t"                                                               \
    "andnq %[" #g "], %[" #e "], %[s0]\n\t" /* ~e & g */                                           \
    "xorq %[t], %[" #ab "]\n\t"                                                                    \
    "rorxq $14, %[" #e "], %[t]\n\t"                                                               \
    "leaq (%[" #h "],%[s0]), %[" #h "]\n\t"                                                        \
    "movq %[" #f "], %[s0]\n\t"                                                                    \
    "andq %[" #e "], %[s0]\n\t" /* e & f */                                                        \
    "xorq %[t], %[" #ab "]\n\t" /* Sigma1(e) */                                                    \
    "leaq (%[" #h "],%[s0]), %[" #h "]\n\t"                                                        \
    "leaq (%[" #h "],%[" #ab "]), %[" #h "]\n\t" /* t1 */                                          \
    "leaq (%[" #d "],%[" #h "]), %[" #d "]\n\t"  /* d += t1 */                                     \
    "movq %[" #a "], %[" #ab "]\n\t"                                                               \
    "xorq %[" #b "], %[" #ab "]\n\t" /* a ^ b */                                                   \
    "rorxq $39, %[" #a "], %[s0]\n\t"                                                              \
    "rorxq $34, %[" #a "], %[t]\n\t"                                                               \
    "andq %[" #ab "], %[" #bc "]\n\t"                                                              \
    "xorq %[t], %[s0]\n\t"                                                                         \
    "rorxq $28, %[" #a "], %[t]\n\t"                                                               \
    "xorq %[" #b "], %[" #bc "]\n\t"             /* Maj(a, b, c) */                                \
    "xorq %[t], %[s0]\n\t"                       /* Sigma0(a), for the next round */               \
    "leaq (%[" #h "],%[" #bc "]), %[" #h "]\n\t" /* t1 + Maj */

QUILL_INLINE state load_state(const sha512_context* context) {
    const u64* s = context->state;
    return {s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[1] ^ s[2], 0};
}

QUILL_INLINE void add_state(sha512_context* context, const state& x) {
    u64* s = context->state;
    s[0] += x.a + x.s0, s[1] += x.b, s[2] += x.c, s[3] += x.d;
    s[4] += x.e, s[5] += x.f, s[6] += x.g, s[7] += x.h;
}

// Two rounds, the words in the roles of a..h for the first (the second
// takes them rotated by one), with W+K in w0 and w1.
QUILL_INLINE void two_rounds(u64& a, u64& b, u64& c, u64& d, u64& e, u64& f, u64& g, u64& h,
                             u64& bc, u64& s0, const u64& w0, const u64& w1) {
    u64 ab, r;
    __asm__(QUILL_SHA512_ROUND(a, b, d, e, f, g, h, bc, ab, w0)
                QUILL_SHA512_ROUND(h, a, c, d, e, f, g, ab, bc, w1)
            : [a] "+r"(a), [b] "+r"(b), [c] "+r"(c), [d] "+r"(d), [e] "+r"(e), [f] "+r"(f),
              [g] "+r"(g), [h] "+r"(h), [bc] "+r"(bc), [s0] "+r"(s0), [ab] "=&r"(ab), [t] "=&r"(r)
            : [w0] "m"(w0), [w1] "m"(w1)
            : "cc");
}

// Two rounds whose W+K are p[0] and p[1]; q = (round / 2) % 4 says how far
// the roles have turned.
template <unsigned q> QUILL_INLINE void rounds_pair(state& x, const u64* p) {
    auto& [a, b, c, d, e, f, g, h, bc, s0] = x;
    if constexpr (q == 0) two_rounds(a, b, c, d, e, f, g, h, bc, s0, p[0], p[1]);
    if constexpr (q == 1) two_rounds(g, h, a, b, c, d, e, f, bc, s0, p[0], p[1]);
    if constexpr (q == 2) two_rounds(e, f, g, h, a, b, c, d, bc, s0, p[0], p[1]);
    if constexpr (q == 3) two_rounds(c, d, e, f, g, h, a, b, bc, s0, p[0], p[1]);
}

// The staging area at rounds t.. of the block in `lane`, where W+K sit in
// pairs of words, `lanes` pairs per two rounds. Hidden from the optimiser,
// so that each round reads its word from there as a memory operand at a
// fixed distance from this one pointer, instead of the compiler keeping (and
// spilling) copies of the vectors it stored there, or pointers of its own.
template <unsigned lanes>
QUILL_INLINE const u64* staged_at(const u64* wk, unsigned lane, unsigned t) {
    const u64* p = wk + lanes * t + 2 * lane;
    __asm__("" : "+r"(p));
    return p;
}

// Eight rounds t..t+7 (t a multiple of 8).
template <unsigned lanes>
QUILL_INLINE void eight_rounds(state& x, const u64* wk, unsigned lane, unsigned t) {
    const u64* p = staged_at<lanes>(wk, lane, t);
    rounds_pair<0>(x, p);
    rounds_pair<1>(x, p + 2 * lanes);
    rounds_pair<2>(x, p + 4 * lanes);
    rounds_pair<3>(x, p + 6 * lanes);
}

// The ring of the last sixteen schedule words, W(t+2i), W(t+2i+1) in w[i]
// (one pair per lane).
template <typename ops> struct ring { typename ops::vector w[8]; };

// W(t), W(t+1) for t >= 16 (t % 16 = 2i), renewed in the pair that held
// W(t-16), W(t-15); W(t-15), W(t-14) and W(t-7), W(t-6) straddle two pairs.
template <typename ops> QUILL_INLINE void next_pair(ring<ops>& r, unsigned i) {
    auto* w = r.w;
    const auto w15 = ops::straddle(w[i], w[(i + 1) & 7]);
    const auto w7 = ops::straddle(w[(i + 4) & 7], w[(i + 5) & 7]);
    w[i] = ops::add(ops::add(w[i], ops::small_sigma0(w15)),
                    ops::add(w7, ops::small_sigma1(w[(i + 7) & 7])));
}

// Stores W+K of pair i of rounds t..t+15 to the staging area; k is
// ops::constants() (each pair of K once a lane).
template <typename ops>
QUILL_INLINE void stage_pair(u64* wk, const ring<ops>& r, const u64* k, unsigned t, unsigned i) {
    ops::store(wk + ops::lanes * (t + 2 * i),
               ops::add(r.w[i], ops::load(k + ops::lanes * (t + 2 * i))));
}

// Pair j of the schedule words t..t+15 and its W+K, then rounds
// t-16+2j, t-15+2j of the first block, whose W+K were staged a pass before.
// (p: the staging area at round t-16.)
template <typename ops, unsigned j>
QUILL_INLINE void schedule_beside_rounds(ring<ops>& r, state& x, u64* wk, const u64* k, unsigned t,
                                         const u64* p) {
    next_pair(r, j);
    stage_pair(wk, r, k, t, j);
    rounds_pair<j % 4>(x, p + 2 * ops::lanes * j);
}

// Hashes ops::lanes consecutive blocks at `in` into the record, staging W+K
// in `wk` (at least ops::lanes * 80 words, 32-byte aligned).
template <typename ops>
QUILL_INLINE void hash_blocks(sha512_context* context, const unsigned char* in, u64* wk) {
    // The constants as memory operands of the adds that stage W+K (with two
    // lanes, each pair of K stored twice, so no load is split out).
    const u64* k = ops::constants();
    ring<ops> r;
#pragma GCC unroll 8
    for (unsigned i = 0; i < 8; ++i) {
        r.w[i] = ops::load_big_endian(in, i);
        stage_pair(wk, r, k, 0, i);
    }
    state x = load_state(context);
    // Rounds t-16..t-1 of the first block, each two beside the schedule of
    // one pair: spread so finely, the vector work never fills the vector
    // scheduler ahead of the rounds (on the first Zen, whose 256-bit
    // operations are two each, four pairs at a time did, by llvm-mca). The
    // ring's eight pairs make one pass of this loop, unrolled; the passes are
    // not, which keeps the code small (the function gained nothing from more
    // unrolling, and unrolling the second block's rounds too made it slower).
#pragma GCC unroll 1
    for (unsigned t = 16; t < 80; t += 16) {
        const u64* p = staged_at<ops::lanes>(wk, 0, t - 16);
        schedule_beside_rounds<ops, 0>(r, x, wk, k, t, p);
        schedule_beside_rounds<ops, 1>(r, x, wk, k, t, p);
        schedule_beside_rounds<ops, 2>(r, x, wk, k, t, p);
        schedule_beside_rounds<ops, 3>(r, x, wk, k, t, p);
        schedule_beside_rounds<ops, 4>(r, x, wk, k, t, p);
        schedule_beside_rounds<ops, 5>(r, x, wk, k, t, p);
        schedule_beside_rounds<ops, 6>(r, x, wk, k, t, p);
        schedule_beside_rounds<ops, 7>(r, x, wk, k, t, p);
    }
    eight_rounds<ops::lanes>(x, wk, 0, 64);
    eight_rounds<ops::lanes>(x, wk, 0, 72);
    add_state(context, x);

    for (unsigned lane = 1; lane < ops::lanes; ++lane) {
        x = load_state(context);
        for (unsigned t = 0; t < 80; t += 8)
            eight_rounds<ops::lanes>(x, wk, lane, t);
        add_state(context, x);
    }
    // W64..W79 of the last block, slot t % 16, as the portable function
    // leaves them.
    for (unsigned i = 0; i < 8; ++i)
        ops::store_last_lane(context->buffer + 16 * i, r.w[i]);
}

// The block functions of one instruction set: `one` serves sha512_transform
// (a single block, which may be the record's buffer), `many` a run of whole
// blocks, two at a time and an odd last one alone.
template <typename one_lane>
QUILL_INLINE void one_block(sha512_context* context, const unsigned char* block) {
    alignas(32) u64 wk[80];
    hash_blocks<one_lane>(context, block, wk);
    quill::secure_wipe(wk, sizeof wk);
}

template <typename one_lane, typename two_lanes>
QUILL_INLINE void many_blocks(sha512_context* context, const unsigned char* blocks,
                              std::size_t count) {
    if (count == 0) return;
    alignas(32) u64 wk[staging_words];
    for (; count >= 2; count -= 2, blocks += 256)
        hash_blocks<two_lanes>(context, blocks, wk);
    if (count == 1) hash_blocks<one_lane>(context, blocks, wk);
    quill::secure_wipe(wk, sizeof wk);
}

// The vector operations shared by the 128- and 256-bit forms of one
// instruction set, given the two sigmas for each width.
struct lanes_128 {
    using vector = __m128i;
    static constexpr unsigned lanes = 1;
    static QUILL_INLINE vector add(vector x, vector y) { return _mm_add_epi64(x, y); }
    static QUILL_INLINE vector straddle(vector lo, vector hi) { return _mm_alignr_epi8(hi, lo, 8); }
    static QUILL_INLINE vector load_big_endian(const unsigned char* in, unsigned i) {
        const vector reverse_each_word =
            _mm_set_epi8(8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7);
        return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const vector*>(in + 16 * i)),
                                reverse_each_word);
    }
    static QUILL_INLINE const u64* constants() { return sha512_round_constants; }
    static QUILL_INLINE vector load(const u64* p) {
        return _mm_load_si128(reinterpret_cast<const vector*>(p));
    }
    static QUILL_INLINE void store(u64* p, vector x) {
        _mm_store_si128(reinterpret_cast<vector*>(p), x);
    }
    static QUILL_INLINE void store_last_lane(unsigned char* p, vector x) {
        _mm_storeu_si128(reinterpret_cast<vector*>(p), x);
    }
};

// Two blocks: the first block's words in the low 128-bit lane, the second's
// in the high one.
struct lanes_256 {
    using vector = __m256i;
    static constexpr unsigned lanes = 2;
    static QUILL_INLINE vector add(vector x, vector y) { return _mm256_add_epi64(x, y); }
    static QUILL_INLINE vector straddle(vector lo, vector hi) {
        return _mm256_alignr_epi8(hi, lo, 8);
    }
    static QUILL_INLINE vector load_big_endian(const unsigned char* in, unsigned i) {
        const vector reverse_each_word =
            _mm256_set_epi8(8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                            13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7);
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 128 + 16 * i));
        return _mm256_shuffle_epi8(
            _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1), reverse_each_word);
    }
    // Each pair of round constants twice, one for each block, so that W+K
    // takes them as the operand of one add.
    alignas(32) static constexpr std::array<u64, 160> doubled_constants = [] {
        std::array<u64, 160> doubled{};
        for (unsigned t = 0; t < 80; ++t)
            doubled[2 * t - t % 2] = doubled[2 * t - t % 2 + 2] = sha512_round_constants[t];
        return doubled;
    }();
    static QUILL_INLINE const u64* constants() { return doubled_constants.data(); }
    static QUILL_INLINE vector load(const u64* p) {
        return _mm256_load_si256(reinterpret_cast<const vector*>(p));
    }
    static QUILL_INLINE void store(u64* p, vector x) {
        _mm256_store_si256(reinterpret_cast<vector*>(p), x);
    }
    static QUILL_INLINE void store_last_lane(unsigned char* p, vector x) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_extracti128_si256(x, 1));
    }
};

// A width's operations with an instruction set's sigmas added.
template <typename width, typename sigmas> struct with_sigmas : width {
    static QUILL_INLINE typename width::vector small_sigma0(typename width::vector x) {
        return sigmas::small_sigma0(x);
    }
    static QUILL_INLINE typename width::vector small_sigma1(typename width::vector x) {
        return sigmas::small_sigma1(x);
    }
};

} // namespace staged
} // namespace

#endif
