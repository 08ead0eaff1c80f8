// A file's fingerprint text: SHA-512 chained twelve times. D1 is the digest of
// the file's bytes, D(k+1) the digest of Dk's 64 bytes, and the text is D12 as
// 128 lower-case hex characters and a NUL.
//
// The only code of the system that opens files. Each function opens the file
// twice: once to check that it opens for binary reading (closed again at
// once), then to read it in 16 KiB reads. The file is never held open while
// the digests are chained.
#ifndef QUILL_FINGERPRINT_FILE_FINGERPRINT_H
#define QUILL_FINGERPRINT_FILE_FINGERPRINT_H

#include "sha512.h"

#include <cstdint>

// Bytes of a fingerprint text: the digest text of D12, 128 characters and a
// NUL.
inline constexpr std::size_t fingerprint_text_size = sha512_text_size;

// 1 when `path` opens for binary reading (the stream is closed again at once
// and nothing is read), 0 otherwise. A directory is not readable.
int file_is_readable(const char* path);

// Writes the fingerprint text of the file at `path` into `text` (at least 129
// bytes, owned by the caller) and returns the address of its NUL, text + 128.
// When the file cannot be opened or a read fails, returns null and leaves an
// empty string: the first 64 bytes are zero and bytes 64 onwards untouched.
// Re-entrant; all working storage (about 17 KiB) is on the caller's stack.
char* compute_file_fingerprint(const char* path, char* text);

// The size told for a file with no size of its own (a pipe, a device).
inline constexpr std::uint64_t unknown_file_size = UINT64_MAX;

// Why a file has no fingerprint.
enum class read_failure {
    not_opened,  // the file did not open for binary reading
    read_failed, // a read failed part-way
    stopped,     // the caller's `advanced` asked to stop
};

// How the reading of the file goes, told as it goes, for a caller that shows
// it (the console tool's progress line, the window's rows; the library shows
// nothing). The functions run on the hashing thread between reads and should
// be cheap: `advanced` runs once per 16 KiB read.
struct read_progress {
    void* context;
    // Once, after the reading open and before the first read: the file's size
    // in bytes as it was when opened, or unknown_file_size.
    void (*started)(void* context, std::uint64_t size);
    // After each read that returned bytes: the bytes read from the file so
    // far. False stops the reading at once: the file then has no fingerprint.
    bool (*advanced)(void* context, std::uint64_t bytes_read);
    // Once, when the file gets no fingerprint: why, and the system's error
    // code of the open or the read that failed (GetLastError's on Windows,
    // errno elsewhere; 0 when stopped, or when the system gave none). May be
    // null.
    void (*failed)(void* context, read_failure why, unsigned long system_error);
};

// compute_file_fingerprint telling `progress` how the reading goes; a null
// `progress` tells nothing.
char* compute_file_fingerprint_reporting(const char* path, char* text,
                                         const read_progress* progress);

#ifdef _WIN32
// The same by a UTF-16 name, which reaches the file whatever the ANSI code
// page holds, and past MAX_PATH characters through the \\?\ form. Such a long
// name takes 64 KiB more of the stack while it is opened.
int file_is_readable(const wchar_t* path);
char* compute_file_fingerprint(const wchar_t* path, char* text);
char* compute_file_fingerprint_reporting(const wchar_t* path, char* text,
                                         const read_progress* progress);
#endif

#endif
