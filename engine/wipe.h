// The one wipe for secrets and working state.
#ifndef QUILL_ENGINE_WIPE_H
#define QUILL_ENGINE_WIPE_H

#include <cstddef>

namespace quill {

// Zeroes n bytes at p with volatile stores, which the optimiser may not drop
// even when the memory dies right after (as a plain memset may be).
inline void secure_wipe(void* p, std::size_t n) {
    volatile unsigned char* q = static_cast<volatile unsigned char*>(p);
    while (n--)
        *q++ = 0;
}

} // namespace quill

#endif
