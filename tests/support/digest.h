// One-shot helpers over the engine, for tests.
#ifndef QUILL_TESTS_DIGEST_H
#define QUILL_TESTS_DIGEST_H

#include "sha512.h"
#include "support/hex.h"

#include <string>

namespace testing_support {

inline bytes sha512_of(const unsigned char* data, std::size_t length) {
    sha512_context context;
    sha512_init(&context);
    sha512_update(&context, data, static_cast<std::uint32_t>(length));
    bytes digest(sha512_digest_size);
    sha512_finish(&context, nullptr, digest.data());
    return digest;
}

inline bytes sha512_of(const bytes& message) { return sha512_of(message.data(), message.size()); }

// D(n): D1 is the digest of the message, D(k+1) the digest of Dk's 64 bytes.
inline bytes iterate(const bytes& message, int n) {
    bytes d = sha512_of(message);
    for (int k = 1; k < n; ++k)
        d = sha512_of(d);
    return d;
}

} // namespace testing_support

#endif
