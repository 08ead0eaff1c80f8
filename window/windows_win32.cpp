// The program's windows, counted, and the paths they are given.
#include "window_text_win32.h"
#include "windows_win32.h"

namespace {

// Plain int with no lock, so windows must be counted on one thread.
int open_windows = 0;

} // namespace

bool windows_open() { return open_windows > 0; }

void count_window_in() { ++open_windows; }

void count_window_out() {
    // Quits only on reaching exactly zero, and posts to the calling thread's queue, so call it on
    // the message loop's thread.
    if (--open_windows == 0) PostQuitMessage(0);
}

std::wstring full_path(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    // The first call's size counts the terminating null, this length does not: 5 then 4 for
    // "C:\a". A length of `size` or more means the buffer was too small.
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

void sort_paths(const std::vector<std::wstring>& paths, std::vector<std::wstring>& lists,
                std::vector<std::wstring>& others) {
    for (const std::wstring& path : paths) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        // A folder or missing path goes to `others`, even when named like a list.
        const bool is_file =
            attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        (names_fingerprint_list(path) && is_file ? lists : others).push_back(path);
    }
}
