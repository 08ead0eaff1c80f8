// The engine's calls: buffering, padding, digest and text output, each
// through the block functions of one table entry, the chosen one
// (sha512_dispatch.cpp) unless a caller names another.
#include "sha512_private.h"

#include <cstring>

namespace {

// SHA-512 initial hash value H(0), FIPS 180-2 section 5.3.4.
constexpr std::uint64_t initial_state[8] = {
    0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
    0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179,
};

constexpr char hex_digits[] = "0123456789abcdef";

// Bytes waiting in the buffer; the bit counter is the only record of it.
unsigned used_bytes(const sha512_context* context) {
    return static_cast<unsigned>((context->bit_count[0] >> 3) & 127);
}

// Adds to the 128-bit counter, carrying into the high word.
void add_bits(sha512_context* context, std::uint64_t bits) {
    context->bit_count[0] += bits;
    if (context->bit_count[0] < bits) ++context->bit_count[1];
}

std::uint64_t big_endian_image(std::uint64_t v) {
    unsigned char bytes[8];
    quill::store64_be(bytes, v);
    return quill::load64_native(bytes);
}

// `count` whole blocks through the entry: its multi-block form, else its
// single-block function once per block.
void run_blocks(sha512_context* context, const unsigned char* blocks, std::size_t count,
                const sha512_block_entry& entry) {
    if (entry.run_blocks) {
        entry.run_blocks(context, blocks, count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        entry.run(context, blocks + 128 * i);
}

void pad_with(sha512_context* context, const sha512_block_entry& entry) {
    const unsigned used = used_bytes(context);
    context->bit_count[0] = big_endian_image(context->bit_count[0]);
    context->bit_count[1] = big_endian_image(context->bit_count[1]);

    if (used == 0) {
        std::memset(context->buffer, 0, 112);
        context->buffer[0] = 0x80;
    } else {
        context->buffer[used] = 0x80;
        if (used + 1 <= 112) {
            std::memset(context->buffer + used + 1, 0, 112 - (used + 1));
        } else {
            std::memset(context->buffer + used + 1, 0, 128 - (used + 1));
            entry.run(context, context->buffer);
            std::memset(context->buffer, 0, 112);
        }
    }
    // The count words now hold their big-endian images: stored as they are,
    // they give the 128-bit length high word first.
    std::memcpy(context->buffer + 112, &context->bit_count[1], 8);
    std::memcpy(context->buffer + 120, &context->bit_count[0], 8);
    entry.run(context, context->buffer);
}

} // namespace

void sha512_init(sha512_context* context) {
    if (!context) return;
    std::memcpy(context->state, initial_state, sizeof context->state);
    std::memset(context->buffer, 0, sizeof context->buffer);
    context->bit_count[0] = 0;
    context->bit_count[1] = 0;
}

void sha512_update_with(sha512_context* context, const void* data, std::uint32_t length,
                        const sha512_block_entry& entry) {
    if (length == 0) return;
    const unsigned char* in = static_cast<const unsigned char*>(data);

    const unsigned used = used_bytes(context);
    if (used > 0) {
        const unsigned free = 128 - used;
        if (length < free) {
            std::memcpy(context->buffer + used, in, length);
            add_bits(context, std::uint64_t(length) * 8);
            return;
        }
        std::memcpy(context->buffer + used, in, free);
        add_bits(context, std::uint64_t(free) * 8);
        in += free;
        length -= free;
        entry.run(context, context->buffer);
    }
    // Whole blocks are hashed where they stand, without a copy, as one run.
    if (length >= 128) {
        const std::size_t count = length / 128;
        run_blocks(context, in, count, entry);
        add_bits(context, std::uint64_t(count) * 1024);
        in += count * 128;
        length -= static_cast<std::uint32_t>(count * 128);
    }
    if (length > 0) {
        std::memcpy(context->buffer, in, length);
        add_bits(context, std::uint64_t(length) * 8);
    }
}

void sha512_update(sha512_context* context, const void* data, std::uint32_t length) {
    sha512_update_with(context, data, length, sha512_chosen_entry());
}

void sha512_transform(sha512_context* context, const unsigned char* block) {
    sha512_chosen_entry().run(context, block);
}

void sha512_pad(sha512_context* context) { pad_with(context, sha512_chosen_entry()); }

void sha512_final_with(unsigned char* digest, sha512_context* context,
                       const sha512_block_entry& entry) {
    if (digest) {
        pad_with(context, entry);
        for (int i = 0; i < 8; ++i)
            quill::store64_be(digest + 8 * i, context->state[i]);
    }
    quill::secure_wipe(context, sizeof *context);
}

void sha512_final(unsigned char* digest, sha512_context* context) {
    sha512_final_with(digest, context, sha512_chosen_entry());
}

char* sha512_finish(sha512_context* context, char* text, unsigned char* raw) {
    unsigned char digest[64];
    sha512_final(digest, context);
    if (raw) std::memcpy(raw, digest, sizeof digest);
    char* end = nullptr;
    if (text) {
        for (int i = 0; i < 64; ++i) {
            text[2 * i] = hex_digits[digest[i] >> 4];
            text[2 * i + 1] = hex_digits[digest[i] & 15];
        }
        end = text + 128;
        *end = '\0';
    }
    quill::secure_wipe(digest, sizeof digest);
    return end;
}
