// The identifier pair against a D11 chain computed with OpenSSL.
#include "id_pair.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Groups of 4-2-2-2-6 source bytes, hyphens between them, NUL at 36.
void expect_id(const char* text, const unsigned char* source) {
    int at = 0, from = 0;
    for (int g = 0; g < 5; ++g) {
        if (g > 0 && text[at++] != '-') std::abort();
        const int bytes = g == 0 ? 4 : g == 4 ? 6 : 2;
        for (int i = 0; i < bytes; ++i, ++from, at += 2) {
            if (text[at] != id_alphabet[source[from] >> 4]) std::abort();
            if (text[at + 1] != id_alphabet[source[from] & 15]) std::abort();
        }
    }
    if (at != 36 || text[36] != '\0') std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char first[37], second[37];
    derive_id_pair(size ? data : nullptr, static_cast<std::uint32_t>(size), first, second);

    unsigned char d[64];
    unsigned int n = 0;
    EVP_Digest(data, size, d, &n, EVP_sha512(), nullptr);
    for (int k = 1; k < 11; ++k)
        EVP_Digest(d, 64, d, &n, EVP_sha512(), nullptr);

    expect_id(first, d);
    expect_id(second, d + 16);
    return 0;
}
