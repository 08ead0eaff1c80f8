// POSIX: fopen succeeds on a directory and only the reads fail, so a
// directory is turned away here, where Windows' open refuses it itself.
#include "file_open.h"
#include "file_fingerprint.h"

#include <cerrno>
#include <sys/stat.h>

std::FILE* open_for_reading(const char* path) {
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream) return nullptr;
    struct stat info;
    if (fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(stream);
        errno = EISDIR;
        return nullptr;
    }
    return stream;
}

std::uint64_t opened_file_size(std::FILE* stream) {
    struct stat info;
    if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)) return unknown_file_size;
    return static_cast<std::uint64_t>(info.st_size);
}

unsigned long last_system_error() { return static_cast<unsigned long>(errno); }
