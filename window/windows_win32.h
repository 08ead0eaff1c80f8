// The program's windows: any number of list windows and check windows on one
// thread, the program ending when the last one closes.
#ifndef QUILL_WINDOW_WINDOWS_WIN32_H
#define QUILL_WINDOW_WINDOWS_WIN32_H

#include <windows.h>

#include <string>
#include <vector>

// Opens a list window for `paths` (full paths of files, folders or drives; none
// for an empty window that takes dropped files). Null when it cannot be made.
HWND open_list_window(const std::vector<std::wstring>& paths);

// Opens a check window for the fingerprint list at `list_path` (full path).
HWND open_check_window(const std::wstring& list_path);

// Each window counts itself in when made and out when destroyed; the last one
// out ends the message loop.
void count_window_in();
void count_window_out();
bool windows_open();

// The keys of a list window (Ctrl+C, Ctrl+A, Ctrl+S, Ctrl+O), for the
// message loop.
HACCEL list_window_keys();

// A path as the window shows and opens it: full (GetFullPathNameW), of any
// length; a trailing backslash is kept ("D:\" stays a drive).
std::wstring full_path(const std::wstring& path);

// Paths that name fingerprint lists (.quill files) open check windows; the
// rest go to a list window. `lists` and `others` keep the given order.
void sort_paths(const std::vector<std::wstring>& paths, std::vector<std::wstring>& lists,
                std::vector<std::wstring>& others);

#endif
