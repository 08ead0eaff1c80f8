// SHA-512 (FIPS 180-2) over a caller-owned working record.
//
// Calling order: sha512_init, any number of sha512_update calls (none is
// fine), then exactly one sha512_finish. That last call consumes the record:
// it is left all zero and must go through sha512_init before it is used
// again. Nothing here allocates, keeps a pointer to the record between calls,
// or writes global state; separate records may be used on any number of
// threads at once.
#ifndef QUILL_ENGINE_SHA512_H
#define QUILL_ENGINE_SHA512_H

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// Finishes the message and clears the record. Writes the 64-byte digest to
// `raw` and its 128 lower-case hex characters plus a NUL to `text` (129
// bytes), skipping either when null. Returns text + 128 (the NUL), or null
// when `text` is null.
char* sha512_finish(sha512_context* context, char* text, unsigned char* raw);

namespace quill {

// The one wipe, for the record and for every copy of a digest, the engine's
// and its callers'. Zeroes n bytes at p. A plain memset of memory that dies
// right after may be dropped by the optimiser; the empty asm after it takes p
// and claims to read memory, so the stores must happen. (Volatile byte stores
// did the same at a byte a cycle, which cost short messages a quarter of
// their time.)
inline void secure_wipe(void* p, std::size_t n) {
    std::memset(p, 0, n);
    __asm__ __volatile__("" : : "r"(p) : "memory");
}

} // namespace quill

#endif
