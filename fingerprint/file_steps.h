// The file fingerprint's steps, for a name of either kind: bytes (every
// platform) or UTF-16 (Windows). file_name_narrow.cpp and
// file_name_wide_win32.cpp give them their public names; the reading itself,
// fingerprint_stream, is file_fingerprint.cpp's.
#ifndef QUILL_FINGERPRINT_FILE_STEPS_H
#define QUILL_FINGERPRINT_FILE_STEPS_H

#include "file_fingerprint.h"
#include "file_open.h"

#include <cstdio>
#include <cstring>

// Closes `stream` (open for binary reading) after reading it to its end and
// writes the fingerprint text of its bytes into `text`; returns the address
// of the text's NUL, or null, writing nothing, when a read failed. Tells
// `progress` (when not null) how the reading goes.
char* fingerprint_stream(std::FILE* stream, char* text, const read_progress* progress);

template <typename Char> int probe_for_reading(const Char* path) {
    std::FILE* stream = open_for_reading(path);
    if (!stream) return 0;
    std::fclose(stream);
    return 1;
}

template <typename Char>
char* fingerprint_file(const Char* path, char* text, std::FILE* (*open_reading)(const Char*),
                       const read_progress* progress) {
    std::memset(text, 0, 64);
    if (!probe_for_reading(path)) return nullptr;

    // The file may have gone or been locked since the probe: that gives what
    // a failed probe gives.
    std::FILE* stream = open_reading(path);
    if (!stream) return nullptr;
    return fingerprint_stream(stream, text, progress);
}

#endif
