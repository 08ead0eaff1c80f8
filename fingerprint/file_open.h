// The platform's binary open, one file per platform chosen by the build
// (file_open_posix.cpp, file_open_win32.cpp).
#ifndef QUILL_FINGERPRINT_FILE_OPEN_H
#define QUILL_FINGERPRINT_FILE_OPEN_H

#include <cstdint>
#include <cstdio>

// Opens an existing file for binary reading with the C runtime's stream open
// ("rb"); null on failure, and for a directory. On Windows the runtime grants
// read and write sharing but not delete sharing.
std::FILE* open_for_reading(const char* path);

#ifdef _WIN32
// The same open by a UTF-16 name (the same access and sharing). A name that
// Windows would refuse for its length goes through its \\?\ form
// (long_path_win32.h).
std::FILE* open_for_reading(const wchar_t* path);
#endif

// The size of the file an open stream reads, or unknown_file_size when it is
// not a regular file (a pipe, a device).
std::uint64_t opened_file_size(std::FILE* stream);

// The system's code for why the last open or read on this thread failed
// (GetLastError on Windows, errno elsewhere); read it before anything else
// runs that may change it.
unsigned long last_system_error();

#endif
