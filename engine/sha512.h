// SHA-512 (FIPS 180-2) over a caller-owned working record.
//
// Calling order: sha512_init, any number of sha512_update calls (none is
// fine), then exactly one sha512_finish or sha512_final. That last call
// consumes the record: it is left all zero and must go through sha512_init
// before it is used again. Nothing here allocates, keeps a pointer to the
// record between calls, or writes global state; separate records may be used
// on any number of threads at once.
#ifndef QUILL_ENGINE_SHA512_H
#define QUILL_ENGINE_SHA512_H

#include <cstddef>
#include <cstdint>

// Bytes of a digest, and of its text: 128 hex characters and a NUL.
inline constexpr std::size_t sha512_digest_size = 64;
inline constexpr std::size_t sha512_text_size = 129;

struct sha512_context {
    // Chaining value H0..H7, in the machine's own byte order.
    std::uint64_t state[8];
    // Message length in bits: [0] low 64 bits, [1] high 64 bits.
    std::uint64_t bit_count[2];
    // Between calls: the unfinished block, (bit_count[0] / 8) % 128 bytes.
    // During a transform: the 16-word message schedule, slot t % 16.
    unsigned char buffer[128];
};

// Starts a new message. A null context is allowed and does nothing.
void sha512_init(sha512_context* context);

// Absorbs `length` bytes at `data`, which are only read. Length 0 returns at
// once without touching `data` (which may then be null) or the record.
void sha512_update(sha512_context* context, const void* data, std::uint32_t length);

// The compression function on one 128-byte block, which is only read and may
// be the record's own buffer. Leaves W64..W79 in the buffer's slots.
void sha512_transform(sha512_context* context, const unsigned char* block);

// Appends the standard padding and the 128-bit length, and hashes the last
// block(s). Afterwards no further update may follow.
void sha512_pad(sha512_context* context);

// With a non-null `digest` (64 bytes): pads and writes the digest. In every
// case clears the whole record; a null `digest` only clears it.
void sha512_final(unsigned char* digest, sha512_context* context);

// Finishes the message and clears the record. Writes the 64-byte digest to
// `raw` and its 128 lower-case hex characters plus a NUL to `text` (129
// bytes), skipping either when null. Returns text + 128 (the NUL), or null
// when `text` is null.
char* sha512_finish(sha512_context* context, char* text, unsigned char* raw);

#endif
