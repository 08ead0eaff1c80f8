// Helpers shared by the engine's files; not part of the public interface.
#ifndef QUILL_ENGINE_SHA512_PRIVATE_H
#define QUILL_ENGINE_SHA512_PRIVATE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "wipe.h"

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

#endif
