// The re-hash chain both derivations share: D(k+1) is SHA-512 of the 64
// bytes of Dk.
#ifndef QUILL_FINGERPRINT_DIGEST_CHAIN_H
#define QUILL_FINGERPRINT_DIGEST_CHAIN_H

#include "sha512.h"

namespace quill {

// Both derivations take ten re-hash rounds after D1: D11 for the identifier
// pair, and one more, written as text, for the fingerprint.
inline constexpr int rehash_rounds = 10;

// Replaces the digest by the one `rounds` links further down the chain. Each
// round starts a fresh record; nothing is carried from one to the next.
inline void rehash_digest(unsigned char digest[sha512_digest_size], int rounds) {
    for (int round = 0; round < rounds; ++round) {
        sha512_context context;
        sha512_init(&context);
        sha512_update(&context, digest, sha512_digest_size);
        sha512_finish(&context, nullptr, digest);
    }
}

} // namespace quill

#endif
