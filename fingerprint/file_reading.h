// The file fingerprint's steps, for a name of either kind: bytes (every
// platform) or UTF-16 (Windows). The public functions of file_fingerprint.h
// are these steps with the platform's open (file_open.h); tests give them
// another reading open, to make it fail after the check or hand back a stream
// whose reads fail.
#ifndef QUILL_FINGERPRINT_FILE_READING_H
#define QUILL_FINGERPRINT_FILE_READING_H

#include "file_fingerprint.h"
#include "file_open.h"

#include <cstdio>
#include <cstring>

// Reads `stream` (open for binary reading) to its end, closes it and writes
// the fingerprint text of its bytes into `text`; returns the address of the
// text's NUL, or null, writing nothing, when a read failed or `progress`
// stopped the reading. In file_reading.cpp.
char* read_fingerprint(std::FILE* stream, char* text, const read_progress* progress);

inline void tell_failure(const read_progress* progress, read_failure why,
                         unsigned long system_error) {
    if (progress && progress->failed) progress->failed(progress->context, why, system_error);
}

// file_is_readable's check: the file opens for binary reading, and is closed
// again at once.
template <typename Char> int opens_for_reading(const Char* path) {
    std::FILE* stream = open_for_reading(path);
    if (!stream) return 0;
    std::fclose(stream);
    return 1;
}

template <typename Char>
char* fingerprint_by_name(const Char* path, char* text, std::FILE* (*open_reading)(const Char*),
                          const read_progress* progress) {
    std::memset(text, 0, 64);
    if (!opens_for_reading(path)) {
        tell_failure(progress, read_failure::not_opened, last_system_error());
        return nullptr;
    }
    // The file may have gone or been locked since the check: that gives what
    // a failed check gives.
    std::FILE* stream = open_reading(path);
    if (!stream) {
        tell_failure(progress, read_failure::not_opened, last_system_error());
        return nullptr;
    }
    return read_fingerprint(stream, text, progress);
}

#endif
