// What the engine's files share, and what its tests and benchmarks reach
// beside the public calls of sha512.h: the byte-order helpers, the round
// constants, the block functions and their table, the three steps the public
// calls are made of, and those calls with a given table entry in place of
// the chosen one. Not part of the public interface: only the engine's own
// folder, its tests and its benchmarks include it.
#ifndef QUILL_ENGINE_SHA512_PRIVATE_H
#define QUILL_ENGINE_SHA512_PRIVATE_H

#include "sha512.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The engine's one spelling of "always inline", for the helpers of the vector
// block functions: their values must stay in registers across calls that the
// compiler might otherwise leave out of line.
#define QUILL_INLINE inline __attribute__((always_inline))

namespace quill {

// Big-endian loads and stores without pointer casts; compilers turn these
// into a load and a byte swap.
inline std::uint64_t load64_be(const unsigned char* p) {
    return (std::uint64_t(p[0]) << 56) | (std::uint64_t(p[1]) << 48) | (std::uint64_t(p[2]) << 40) |
           (std::uint64_t(p[3]) << 32) | (std::uint64_t(p[4]) << 24) | (std::uint64_t(p[5]) << 16) |
           (std::uint64_t(p[6]) << 8) | std::uint64_t(p[7]);
}

inline void store64_be(unsigned char* p, std::uint64_t v) {
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<unsigned char>(v);
        v >>= 8;
    }
}

// Words in the machine's own order, as the schedule keeps them in `buffer`.
inline std::uint64_t load64_native(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store64_native(unsigned char* p, std::uint64_t v) { std::memcpy(p, &v, sizeof v); }

} // namespace quill

// SHA-512 constants K0..K79, FIPS 180-2 section 4.2.3.
alignas(16) inline constexpr std::uint64_t sha512_round_constants[80] = {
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

// A block function keeps sha512_transform's contract: it updates `state`,
// reads the block where it stands (it may be the buffer itself), uses no
// heap, and afterwards leaves W64..W79 in the record's `buffer` (slot t % 16,
// in the machine's own order). The portable and the 32-bit ones keep the
// whole schedule there; the x86-64 staged ones compute it in vector registers
// and stage W+K for up to two blocks (1280 bytes) on their own stack frame,
// which they wipe before returning. The 32-bit ones leave the x87/MMX state
// as they found it, so that a caller's floating point still works.
//
// A multi-block function hashes `count` consecutive whole blocks (count 0
// does nothing), which it only reads; afterwards the buffer holds W64..W79 of
// the last one. The blocks are the caller's, never the record's buffer.
using sha512_block_function = void (*)(sha512_context* context, const unsigned char* block);
using sha512_blocks_function = void (*)(sha512_context* context, const unsigned char* blocks,
                                        std::size_t count);

struct sha512_block_entry {
    const char* name;
    sha512_block_function run;
    // Whether this processor can run it (asks CPUID).
    bool (*usable)();
    // Its multi-block form, or null where it has none (the engine then runs
    // `run` once per block).
    sha512_blocks_function run_blocks = nullptr;
};

// The block functions built into this binary, one table per processor family
// (sha512_cpu_*.cpp, one chosen by the build), from the least to the most
// preferred: the portable one first, which every processor runs. The engine
// runs the last entry this processor can run.
extern const sha512_block_entry sha512_block_table[];
extern const std::size_t sha512_block_table_length;

// For a table entry that every processor of the family runs.
inline bool sha512_usable_everywhere() { return true; }

// The entry the public calls run (sha512_dispatch.cpp): the table's last
// usable one, chosen once while the program or library is loaded.
const sha512_block_entry& sha512_chosen_entry();

// The block functions themselves. Only the portable one exists everywhere;
// the others exist where their family's table lists them.
void sha512_block_portable(sha512_context* context, const unsigned char* block);
void sha512_block_sse2(sha512_context* context, const unsigned char* block);
void sha512_block_mmx_ssse3(sha512_context* context, const unsigned char* block);
void sha512_block_avx(sha512_context* context, const unsigned char* block);
void sha512_block_avx2(sha512_context* context, const unsigned char* block);
void sha512_blocks_avx2(sha512_context* context, const unsigned char* blocks, std::size_t count);
void sha512_block_avx512(sha512_context* context, const unsigned char* block);
void sha512_blocks_avx512(sha512_context* context, const unsigned char* blocks, std::size_t count);

// The steps of the public calls, through the chosen entry.

// The compression function on one 128-byte block, which is only read and may
// be the record's own buffer. Leaves W64..W79 in the buffer's slots.
void sha512_transform(sha512_context* context, const unsigned char* block);

// Appends the standard padding and the 128-bit length, and hashes the last
// block(s). Afterwards no further update may follow.
void sha512_pad(sha512_context* context);

// With a non-null `digest` (64 bytes): pads and writes the digest. In every
// case clears the whole record; a null `digest` only clears it.
void sha512_final(unsigned char* digest, sha512_context* context);

// sha512_update and sha512_final with the given entry's functions in place of
// the chosen ones, so that tests, fuzzers and benchmarks run whole messages
// through each. Update hands runs of whole blocks to the multi-block form;
// the buffered block and the padding go through the single-block function.
void sha512_update_with(sha512_context* context, const void* data, std::uint32_t length,
                        const sha512_block_entry& entry);
void sha512_final_with(unsigned char* digest, sha512_context* context,
                       const sha512_block_entry& entry);

#endif
