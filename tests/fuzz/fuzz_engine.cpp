// The engine against OpenSSL's SHA-512, with the message cut into pieces at
// points the fuzzer chooses, through the public calls and through every block
// function this processor runs. Input: one byte n (number of cuts, mod 8), n
// two-byte cut lengths, then the message.
#include "sha512_private.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct pieces {
    const std::uint8_t* cuts;
    std::size_t cut_count;
    const std::uint8_t* message;
    std::size_t length;
};

// Calls feed(at, n) for each piece in order; the last piece takes the rest.
template <typename Feed> void for_each_piece(const pieces& p, Feed feed) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < p.cut_count; ++i) {
        std::size_t piece = std::size_t(p.cuts[2 * i]) | std::size_t(p.cuts[2 * i + 1]) << 8;
        if (piece > p.length - at) piece = p.length - at;
        feed(p.message + at, piece);
        at += piece;
    }
    feed(p.message + at, p.length - at);
}

void digest_through(const pieces& p, const sha512_block_entry& entry, unsigned char digest[64]) {
    sha512_context context;
    sha512_init(&context);
    for_each_piece(p, [&](const std::uint8_t* data, std::size_t n) {
        sha512_update_with(&context, data, static_cast<std::uint32_t>(n), entry);
    });
    sha512_final_with(digest, &context, entry);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t cuts = data[0] % 8;
    if (size < 1 + 2 * cuts) return 0;
    const pieces p{data + 1, cuts, data + 1 + 2 * cuts, size - 1 - 2 * cuts};

    unsigned char theirs[64];
    unsigned int theirs_length = 0;
    EVP_Digest(p.message, p.length, theirs, &theirs_length, EVP_sha512(), nullptr);
    if (theirs_length != 64) std::abort();

    // The public calls, through the block function chosen for this processor.
    sha512_context context;
    sha512_init(&context);
    for_each_piece(p, [&](const std::uint8_t* piece, std::size_t n) {
        sha512_update(&context, piece, static_cast<std::uint32_t>(n));
    });
    unsigned char ours[64];
    char text[sha512_text_size];
    sha512_finish(&context, text, ours);
    if (std::memcmp(ours, theirs, 64) != 0) std::abort();
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 64; ++i)
        if (text[2 * i] != digits[ours[i] >> 4] || text[2 * i + 1] != digits[ours[i] & 15])
            std::abort();

    // Each block function on its own, runs of whole blocks through its
    // multi-block form where it has one.
    for (std::size_t i = 0; i < sha512_block_table_length; ++i) {
        if (!sha512_block_table[i].usable()) continue;
        digest_through(p, sha512_block_table[i], ours);
        if (std::memcmp(ours, theirs, 64) != 0) std::abort();
    }
    return 0;
}
