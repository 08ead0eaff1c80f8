// Windows: the line is written into the console's screen buffer at the
// cursor, which it never moves, and blanked the same way; the cells keep their
// colours.
#include "progress.h"
#include "progress_output.h"

#include <windows.h>

namespace {

HANDLE handle_of(progress_output output) { return reinterpret_cast<HANDLE>(output.handle); }

// The cell `offset` characters after `from`, in the order the console fills
// them (row after row).
COORD cell_after(COORD from, std::size_t offset, SHORT width) {
    const std::size_t at = static_cast<std::size_t>(from.X) + offset;
    return COORD{static_cast<SHORT>(at % width), static_cast<SHORT>(from.Y + at / width)};
}

} // namespace

bool open_progress_output(progress_output& output) {
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (errors == nullptr || errors == INVALID_HANDLE_VALUE ||
        !GetConsoleScreenBufferInfo(errors, &info))
        return false;
    output.handle = reinterpret_cast<std::intptr_t>(errors);
    return true;
}

// Read after every 16 KiB read. The tick count the system keeps in memory it
// shares with every process: no system call (about 4 ns a read under Wine on a
// Zen 5 virtual machine); it moves in steps of about 16 ms, fine for lines
// 250 ms apart.
std::uint64_t progress_clock_ms() { return GetTickCount64(); }

std::size_t draw_progress(progress_output output, const char* line, std::size_t length,
                          std::size_t shown) {
    HANDLE console = handle_of(output);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(console, &info) || info.dwSize.X <= 0) return shown;
    const COORD at = info.dwCursorPosition;
    length = fit_progress(line, length, static_cast<std::size_t>(info.dwSize.X - at.X));
    DWORD done = 0;
    WriteConsoleOutputCharacterA(console, line, static_cast<DWORD>(length), at, &done);
    if (shown > length)
        FillConsoleOutputCharacterA(console, ' ', static_cast<DWORD>(shown - length),
                                    cell_after(at, length, info.dwSize.X), &done);
    return length;
}

void erase_progress(progress_output output, std::size_t shown) {
    HANDLE console = handle_of(output);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (shown == 0 || !GetConsoleScreenBufferInfo(console, &info)) return;
    DWORD done = 0;
    FillConsoleOutputCharacterA(console, ' ', static_cast<DWORD>(shown), info.dwCursorPosition,
                                &done);
}
