// Windows: the file fingerprint by a UTF-16 name, through the same steps as by
// a narrow one. msvcrt's _wfopen opens as its fopen does: read access, read
// and write sharing (no delete sharing), a directory refused.
#include "file_fingerprint.h"
#include "file_open.h"
#include "file_steps.h"
#include "long_path_win32.h"

namespace {

// The long form's 64 KiB buffer is on the stack only while a long name is
// opened, in a frame of its own that is gone before the file is read.
[[gnu::noinline]] std::FILE* open_by_long_form(const wchar_t* path) {
    wchar_t buffer[long_name_capacity];
    const wchar_t* name = name_to_open(path, buffer);
    return name ? _wfopen(name, L"rb") : nullptr;
}

} // namespace

std::FILE* open_for_reading(const wchar_t* path) {
    return opens_as_given(path) ? _wfopen(path, L"rb") : open_by_long_form(path);
}

int file_is_readable(const wchar_t* path) { return probe_for_reading(path); }

char* compute_file_fingerprint_reporting(const wchar_t* path, char* text,
                                         const read_progress* progress) {
    return fingerprint_file(path, text, open_for_reading, progress);
}

char* compute_file_fingerprint(const wchar_t* path, char* text) {
    return fingerprint_file(path, text, open_for_reading, nullptr);
}
