// The one wipe for secrets and working state.
#ifndef QUILL_ENGINE_WIPE_H
#define QUILL_ENGINE_WIPE_H

#include <cstddef>
#include <cstring>

namespace quill {

// Zeroes n bytes at p. A plain memset of memory that dies right after may be
// dropped by the optimiser; the empty asm after it takes p and claims to read
// memory, so the stores must happen. (Volatile byte stores did the same at a
// byte a cycle, which cost short messages a quarter of their time.)
inline void secure_wipe(void* p, std::size_t n) {
    std::memset(p, 0, n);
    __asm__ __volatile__("" : : "r"(p) : "memory");
}

} // namespace quill

#endif
