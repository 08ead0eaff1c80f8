// Windows: msvcrt's fopen and _wfopen ask for read access with read and write
// sharing (no delete sharing) and refuse a directory by themselves. A failed
// open leaves CreateFileW's error as the thread's last error.
#include "file_open.h"
#include "file_fingerprint.h"
#include "long_path_win32.h"

#include <io.h>
#include <windows.h>

namespace {

// The long form's 64 KiB buffer is on the stack only while a long name is
// opened, in a frame of its own that is gone before the file is read.
[[gnu::noinline]] std::FILE* open_by_long_form(const wchar_t* path) {
    wchar_t buffer[long_name_capacity];
    const wchar_t* name = name_to_open(path, buffer);
    if (!name) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    return _wfopen(name, L"rb");
}

} // namespace

std::FILE* open_for_reading(const char* path) { return std::fopen(path, "rb"); }

std::FILE* open_for_reading(const wchar_t* path) {
    return opens_as_given(path) ? _wfopen(path, L"rb") : open_by_long_form(path);
}

std::uint64_t opened_file_size(std::FILE* stream) {
    HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    LARGE_INTEGER size;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size))
        return unknown_file_size;
    return static_cast<std::uint64_t>(size.QuadPart);
}

unsigned long last_system_error() { return GetLastError(); }
