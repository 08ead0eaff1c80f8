// The engine against OpenSSL's SHA-512, with the message cut into pieces at
// points the fuzzer chooses. Input: one byte n (number of cuts, mod 8), n
// two-byte cut lengths, then the message.
#include "sha512.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t cuts = data[0] % 8;
    if (size < 1 + 2 * cuts) return 0;
    const std::uint8_t* message = data + 1 + 2 * cuts;
    const std::size_t length = size - 1 - 2 * cuts;

    sha512_context context;
    sha512_init(&context);
    std::size_t at = 0;
    for (std::size_t i = 0; i < cuts; ++i) {
        std::size_t piece = std::size_t(data[1 + 2 * i]) | std::size_t(data[2 + 2 * i]) << 8;
        if (piece > length - at) piece = length - at;
        sha512_update(&context, message + at, static_cast<std::uint32_t>(piece));
        at += piece;
    }
    sha512_update(&context, message + at, static_cast<std::uint32_t>(length - at));
    unsigned char ours[64];
    char text[129];
    sha512_finish(&context, text, ours);

    unsigned char theirs[64];
    unsigned int theirs_length = 0;
    EVP_Digest(message, length, theirs, &theirs_length, EVP_sha512(), nullptr);
    if (theirs_length != 64 || std::memcmp(ours, theirs, 64) != 0) std::abort();
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 64; ++i)
        if (text[2 * i] != digits[ours[i] >> 4] || text[2 * i + 1] != digits[ours[i] & 15])
            std::abort();
    return 0;
}
