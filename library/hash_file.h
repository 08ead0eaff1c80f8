// get_hash's steps, for a path of either kind: narrow (get_hash) or UTF-16
// (get_hash_w, Windows).
#ifndef QUILL_LIBRARY_HASH_FILE_H
#define QUILL_LIBRARY_HASH_FILE_H

#include "file_fingerprint.h"

#include <cstdint>
#include <cstring>

// get_hash's success value. Where an address fits in the 32-bit result it is
// the address of the text's NUL; a truncated 64-bit address could be zero, so
// there the value is 1.
inline std::int32_t success_value(const char* end) {
    if constexpr (sizeof end <= sizeof(std::int32_t))
        return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(end));
    else
        return 1;
}

template <typename Char> std::int32_t hash_file(const Char* path, char* text) {
    std::memset(text, 0, 64);
    if (!file_is_readable(path)) return 0;
    // Null when the file went or was locked after the check, or a read
    // failed: the text is then empty again, as for a failed check.
    const char* end = compute_file_fingerprint(path, text);
    return end ? success_value(end) : 0;
}

#endif
