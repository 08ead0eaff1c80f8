// The platform's binary open, and the seam tests use to replace it.
#ifndef QUILL_FINGERPRINT_FILE_OPEN_H
#define QUILL_FINGERPRINT_FILE_OPEN_H

#include <cstdio>

// Opens an existing file for binary reading with the C runtime's stream open
// ("rb"); null on failure, and for a directory. On Windows the runtime grants
// read and write sharing but not delete sharing.
std::FILE* open_for_reading(const char* path);

using open_function = std::FILE* (*)(const char* path);

// compute_file_fingerprint with the reading open replaced (the probe still
// uses open_for_reading): lets tests make the second open fail, or hand back
// a stream whose reads fail.
char* compute_file_fingerprint_using(const char* path, char* text, open_function open_reading);

#endif
