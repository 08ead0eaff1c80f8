// Windows: msvcrt's fopen asks for read access with read and write sharing
// (no delete sharing) and refuses a directory by itself.
#include "file_open.h"
#include "file_fingerprint.h"

#include <io.h>
#include <windows.h>

std::FILE* open_for_reading(const char* path) { return std::fopen(path, "rb"); }

std::uint64_t opened_file_size(std::FILE* stream) {
    HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    LARGE_INTEGER size;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size))
        return unknown_file_size;
    return static_cast<std::uint64_t>(size.QuadPart);
}
