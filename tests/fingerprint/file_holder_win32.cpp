// Holds a file open the way another program might, for the sharing tests:
//   file_holder <mode> <path>
// Opens the file, writes "ready" and a line end to standard output, then keeps it open
// until standard input ends. Modes:
//   exclusive   read access, no sharing at all
//   writer      write access, read and write shared; appends "more" first
//   delete      read and delete access, everything shared
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

HANDLE open_as(const char* mode, const char* path) {
    if (std::strcmp(mode, "exclusive") == 0)
        return CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (std::strcmp(mode, "writer") == 0)
        return CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (std::strcmp(mode, "delete") == 0)
        return CreateFileA(path, GENERIC_READ | DELETE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    return INVALID_HANDLE_VALUE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    HANDLE file = open_as(argv[1], argv[2]);
    if (file == INVALID_HANDLE_VALUE) return 3;
    if (std::strcmp(argv[1], "writer") == 0) {
        SetFilePointer(file, 0, nullptr, FILE_END);
        DWORD written = 0;
        WriteFile(file, "more", 4, &written, nullptr);
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char line[16];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    CloseHandle(file);
    return 0;
}
