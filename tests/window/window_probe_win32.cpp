// The window driver for scripts (tests/window/screenshot.sh,
// tests/release/msi_install_test.sh), which start quill.exe themselves:
//   window_probe settle <rows> [list|check]
//                                waits until the list window (or the check
//                                window) shows <rows> settled rows; prints
//                                each row's cells, then the window's place
//                                on the screen as WIDTHxHEIGHT+X+Y
//                                (ImageMagick's geometry)
//   window_probe top [list|check]
//                                prints the window's top line, once it has
//                                one
//   window_probe close [list|check]
//                                closes the window and waits until its
//                                process has ended
// Exit status 0 when done, 1 when the window is not there or does not do it
// within the driver's time-outs, 2 for a wrong command line.
#include "window/window_driver_win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace window_driving;

namespace {

struct window_kind {
    const char* name;
    const wchar_t* window_class;
    int columns;
};
constexpr window_kind kinds[] = {{"list", list_window_class, list_columns},
                                 {"check", check_window_class, check_columns}};

// The window once it is shown: it exists before its parts do, and its parts
// are made before it is shown.
HWND find_window(const window_kind& kind) {
    const DWORD start = GetTickCount();
    for (;;) {
        HWND window = FindWindowW(kind.window_class, nullptr);
        if (window && IsWindowVisible(window)) return window;
        if (GetTickCount() - start > window_wait_ms) {
            std::fprintf(stderr, "window_probe: no %s window\n", kind.name);
            return nullptr;
        }
        Sleep(50);
    }
}

int settle(const window_kind& kind, std::size_t rows) {
    HWND window = find_window(kind);
    if (!window) return 1;
    std::string why;
    if (!wait_until_settled(window, rows, why)) {
        std::fprintf(stderr, "window_probe: %s\n", why.c_str());
        return 1;
    }
    const auto shown = read_rows(window, kind.columns, why);
    for (const auto& cells : shown) {
        std::string line;
        for (const std::wstring& cell : cells)
            line += (line.empty() ? "" : " | ") + utf8(cell);
        std::printf("%s\n", line.c_str());
    }
    RECT place{};
    GetWindowRect(window, &place);
    std::printf("%ldx%ld+%ld+%ld\n", place.right - place.left, place.bottom - place.top, place.left,
                place.top);
    return shown.size() == rows ? 0 : 1;
}

// The top line once the window has written one (it is empty a moment after
// the window is shown).
int top(const window_kind& kind) {
    HWND window = find_window(kind);
    if (!window) return 1;
    const DWORD start = GetTickCount();
    std::wstring text;
    while ((text = part_text(window, status_id)).empty() && GetTickCount() - start < window_wait_ms)
        Sleep(50);
    std::printf("%s\n", utf8(text).c_str());
    return text.empty() ? 1 : 0;
}

int close(const window_kind& kind) {
    HWND window = find_window(kind);
    if (!window) return 1;
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    close_window(window);
    const bool ended = process && WaitForSingleObject(process, exit_wait_ms) == WAIT_OBJECT_0;
    if (process) CloseHandle(process);
    if (!ended) std::fputs("window_probe: the window's process did not end\n", stderr);
    return ended ? 0 : 1;
}

// The kind a command's last argument names, the list window when it names
// none; null for any other word.
const window_kind* kind_named(int argc, char** argv, int given) {
    if (argc == given) return &kinds[0];
    if (argc != given + 1) return nullptr;
    for (const window_kind& kind : kinds)
        if (std::strcmp(argv[given], kind.name) == 0) return &kind;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    const char* command = argc > 1 ? argv[1] : "";
    if (std::strcmp(command, "settle") == 0 && argc > 2) {
        if (const window_kind* kind = kind_named(argc, argv, 3))
            return settle(*kind, std::strtoul(argv[2], nullptr, 10));
    } else if (std::strcmp(command, "top") == 0) {
        if (const window_kind* kind = kind_named(argc, argv, 2)) return top(*kind);
    } else if (std::strcmp(command, "close") == 0) {
        if (const window_kind* kind = kind_named(argc, argv, 2)) return close(*kind);
    }
    std::fputs(
        "usage: window_probe settle <rows> [list|check] | top [list|check] | close [list|check]\n",
        stderr);
    return 2;
}
