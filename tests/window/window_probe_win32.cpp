// The window driver for scripts (tests/window/screenshot.sh), which start
// quill.exe themselves:
//   window_probe settle <rows>   waits until the list window shows <rows>
//                                settled rows; prints each row's cells, then
//                                the window's place on the screen as
//                                WIDTHxHEIGHT+X+Y (ImageMagick's geometry)
//   window_probe close           closes the list window and waits until its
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

HWND list_window() {
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND window = FindWindowW(list_window_class, nullptr)) return window;
        if (GetTickCount() - start > window_wait_ms) return nullptr;
        Sleep(50);
    }
}

int settle(std::size_t rows) {
    HWND window = list_window();
    if (!window) {
        std::fputs("window_probe: no list window\n", stderr);
        return 1;
    }
    std::string why;
    if (!wait_until_settled(window, rows, why)) {
        std::fprintf(stderr, "window_probe: %s\n", why.c_str());
        return 1;
    }
    const auto shown = read_rows(window, list_columns, why);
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

int close() {
    HWND window = list_window();
    if (!window) {
        std::fputs("window_probe: no list window\n", stderr);
        return 1;
    }
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    close_window(window);
    const bool ended = process && WaitForSingleObject(process, exit_wait_ms) == WAIT_OBJECT_0;
    if (process) CloseHandle(process);
    if (!ended) std::fputs("window_probe: the window's process did not end\n", stderr);
    return ended ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "settle") == 0)
        return settle(std::strtoul(argv[2], nullptr, 10));
    if (argc == 2 && std::strcmp(argv[1], "close") == 0) return close();
    std::fputs("usage: window_probe settle <rows> | close\n", stderr);
    return 2;
}
