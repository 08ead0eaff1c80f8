// Differential test: the engine against OpenSSL's SHA-512 on random messages
// fed in random pieces.
#include "support/digest.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>

using namespace testing_support;

namespace {

bytes openssl_sha512(const bytes& message) {
    bytes out(64);
    unsigned int length = 0;
    EVP_Digest(message.data(), message.size(), out.data(), &length, EVP_sha512(), nullptr);
    out.resize(length);
    return out;
}

} // namespace

TEST(EngineAgainstOpenSsl, RandomMessagesInRandomPieces) {
    std::mt19937_64 rng(0x5eed);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t length = round < 1000 ? rng() % 1024 : rng() % 200000;
        bytes message(length);
        for (auto& b : message)
            b = static_cast<unsigned char>(rng());

        sha512_context context;
        sha512_init(&context);
        for (std::size_t at = 0; at < length;) {
            const std::size_t n = std::min<std::size_t>(length - at, rng() % 40000);
            sha512_update(&context, message.data() + at, static_cast<std::uint32_t>(n));
            at += n;
        }
        bytes digest(64);
        sha512_finish(&context, nullptr, digest.data());
        ASSERT_EQ(to_hex(digest), to_hex(openssl_sha512(message))) << "length " << length;
    }
}
