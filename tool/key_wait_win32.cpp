#include "key_event.h"
#include "key_wait.h"

#include <windows.h>

static_assert(RIGHT_ALT_PRESSED == right_alt_pressed && LEFT_ALT_PRESSED == left_alt_pressed &&
              RIGHT_CTRL_PRESSED == right_ctrl_pressed && LEFT_CTRL_PRESSED == left_ctrl_pressed &&
              SHIFT_PRESSED == shift_pressed && NUMLOCK_ON == num_lock_on &&
              SCROLLLOCK_ON == scroll_lock_on && CAPSLOCK_ON == caps_lock_on &&
              ENHANCED_KEY == enhanced_key);

namespace {

HANDLE handle_of(key_input input) { return reinterpret_cast<HANDLE>(input.handle); }

key_event key_event_of(const KEY_EVENT_RECORD& record) {
    return key_event{record.bKeyDown != FALSE, record.wVirtualKeyCode,
                     static_cast<unsigned char>(record.uChar.AsciiChar), record.dwControlKeyState};
}

// Reads records until a key-down that ends the wait; false when a read fails.
bool read_until_key(HANDLE console) {
    for (;;) {
        INPUT_RECORD record;
        DWORD count = 0;
        if (!ReadConsoleInputA(console, &record, 1, &count)) return false;
        if (count == 1 && record.EventType == KEY_EVENT &&
            key_event_ends_wait(key_event_of(record.Event.KeyEvent)))
            return true;
    }
}

} // namespace

key_input open_key_input() {
    // Shared read and write, as the console expects of every CONIN$ opener.
    HANDLE console =
        CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return key_input{no_key_input};
    return key_input{reinterpret_cast<std::intptr_t>(console)};
}

void wait_for_key(key_input input) {
    if (input.handle == no_key_input) return;
    HANDLE console = handle_of(input);
    DWORD saved_mode = 0;
    if (!GetConsoleMode(console, &saved_mode)) return;
    if (!SetConsoleMode(console, 0)) return;
    read_until_key(console);
    SetConsoleMode(console, saved_mode);
}

void close_key_input(key_input input) {
    if (input.handle != no_key_input) CloseHandle(handle_of(input));
}
