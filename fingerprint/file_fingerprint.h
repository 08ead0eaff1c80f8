// A file's fingerprint text: SHA-512 chained twelve times. D1 is the digest of
// the file's bytes, D(k+1) the digest of Dk's 64 bytes, and the text is D12 as
// 128 lower-case hex characters and a NUL.
#ifndef QUILL_FINGERPRINT_FILE_FINGERPRINT_H
#define QUILL_FINGERPRINT_FILE_FINGERPRINT_H

#include <cstdio>

// 1 when `path` opens for binary reading (the stream is closed again at once
// and nothing is read), 0 otherwise. A directory is not readable.
int file_is_readable(const char* path);

// Writes the fingerprint text of the file at `path` into `text` (at least 129
// bytes, owned by the caller) and returns the address of its NUL, text + 128.
// When the file cannot be opened or a read fails, returns null and leaves an
// empty string: the first 64 bytes are zero and bytes 64 onwards untouched.
// Re-entrant; all working storage (about 17 KiB) is on the caller's stack.
char* compute_file_fingerprint(const char* path, char* text);

using open_function = std::FILE* (*)(const char* path);

// compute_file_fingerprint with the reading open replaced (the probe still
// uses the platform's open): lets tests make the second open fail, or hand
// back a stream whose reads fail.
char* compute_file_fingerprint_using(const char* path, char* text, open_function open_reading);

#ifdef _WIN32
// file_is_readable and compute_file_fingerprint by a UTF-16 name, which
// reaches the file whatever the ANSI code page holds, and past MAX_PATH
// characters through the \\?\ form (long_path_win32.h). Such a long name
// takes 64 KiB more of the stack while it is opened.
int file_is_readable(const wchar_t* path);
char* compute_file_fingerprint(const wchar_t* path, char* text);
#endif

#endif
