// Starts tests/fingerprint/file_holder_win32.cpp's program, which holds a
// file open the way another program might, and lets it go.
#ifndef QUILL_TESTS_FILE_HOLDER_WIN32_H
#define QUILL_TESTS_FILE_HOLDER_WIN32_H

#include <windows.h>

#include <string>

namespace testing_support {

// A running holder: its standard input is our pipe; closing it lets the
// holder close the file and exit.
struct holder {
    PROCESS_INFORMATION process{};
    HANDLE to_stdin = nullptr;
    bool ready = false;
    std::string why; // when not ready
};

// Starts `program` (file_holder.exe) holding `path` in `mode` (exclusive,
// writer, delete: see the program) and waits until it has the file open.
holder start_holder(const std::string& program, const char* mode, const std::string& path);

// Lets the file go and waits for the holder to exit.
void stop_holder(holder& h);

} // namespace testing_support

#endif
