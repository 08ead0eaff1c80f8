// quill.exe [PATH...]: the window program. Files, folders and drives go to a
// list window (one for a selection that Explorer starts the program for,
// file by file); fingerprint lists (*.quill) each open a check window; with
// nothing given, an empty list window takes dropped files.
#include "hand_off_win32.h"
#include "path_arguments.h"
#include "windows_win32.h"

#include <commctrl.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> command_line_paths() {
    const wchar_t* line = GetCommandLineW();
    std::vector<std::wstring> paths;
    for (const std::u16string& path :
         paths_from_command_line({reinterpret_cast<const char16_t*>(line), std::wcslen(line)}))
        paths.push_back(full_path(std::wstring(path.begin(), path.end())));
    return paths;
}

// A list window of its own for `paths`, or theirs handed to one that is open.
bool show_paths(const std::vector<std::wstring>& paths) {
    if (paths.empty()) return open_list_window({}) != nullptr;
    hand_off turn;
    enter_hand_off(turn);
    const bool shown = hand_to_open_window(paths) || open_list_window(paths) != nullptr;
    leave_hand_off(turn);
    return shown;
}

int run_message_loop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        HWND top = GetAncestor(message.hwnd, GA_ROOT);
        if (top && TranslateAcceleratorW(top, list_window_keys(), &message)) continue;
        // Tab between the parts, Esc closes, Enter presses the focused
        // button: a dialog's keys.
        if (top && IsDialogMessageW(top, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    std::vector<std::wstring> lists, others;
    sort_paths(command_line_paths(), lists, others);
    for (const std::wstring& list : lists)
        open_check_window(list);
    if (!others.empty() || lists.empty()) show_paths(others);
    return windows_open() ? run_message_loop() : 0;
}
