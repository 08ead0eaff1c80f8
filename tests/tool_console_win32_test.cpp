// quillsum.exe's key wait at a real console. The test attaches to a headless
// console (held by a helper process started without a window), starts the
// tool on it and injects key records the way a keyboard would queue them.
#include "support/known_answers.h"
#include "support/temp_dir.h"
#include "tool_support/run_tool.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

using namespace testing_support;
using namespace tool_testing;

namespace {

constexpr DWORD deadline_ms = 20000;
// How long a program that should still be waiting is watched.
constexpr DWORD still_waiting_ms = 1000;

const std::string abc_line = QUILL_ABC_FINGERPRINT "\r\n";

void close_handle(HANDLE& h) {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
}

template <typename Ready> bool poll_until(Ready ready) {
    const DWORD start = GetTickCount();
    while (!ready()) {
        if (GetTickCount() - start > deadline_ms) return false;
        Sleep(10);
    }
    return true;
}

// A console shared with the programs this test starts.
struct shared_console {
    PROCESS_INFORMATION holder{};
    HANDLE input = INVALID_HANDLE_VALUE;

    shared_console() {
        FreeConsole();
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        const std::string program = windows_path(QUILL_CONSOLE_HOLDER_PATH);
        std::string command_line = "\"" + program + "\"";
        if (!CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                            CREATE_NO_WINDOW, nullptr, nullptr, &startup, &holder))
            return;
        // The holder's console can be joined once the holder has started.
        if (!poll_until([&] { return AttachConsole(holder.dwProcessId) != FALSE; })) return;
        input = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    ~shared_console() {
        close_handle(input);
        FreeConsole();
        if (holder.hProcess) {
            TerminateProcess(holder.hProcess, 0);
            WaitForSingleObject(holder.hProcess, deadline_ms);
            close_handle(holder.hProcess);
            close_handle(holder.hThread);
        }
    }
    shared_console(const shared_console&) = delete;
    shared_console& operator=(const shared_console&) = delete;

    bool ready() const { return input != INVALID_HANDLE_VALUE; }

    DWORD mode() const {
        DWORD m = 0xFFFFFFFF;
        GetConsoleMode(input, &m);
        return m;
    }

    bool reaches_mode(DWORD wanted) const {
        return poll_until([&] { return mode() == wanted; });
    }

    bool queue_empty() const {
        return poll_until([&] {
            DWORD n = 1;
            return GetNumberOfConsoleInputEvents(input, &n) && n == 0;
        });
    }

    void type(const std::vector<INPUT_RECORD>& records) const {
        DWORD written = 0;
        ASSERT_TRUE(WriteConsoleInputA(input, records.data(), static_cast<DWORD>(records.size()),
                                       &written));
        ASSERT_EQ(written, records.size());
    }
};

INPUT_RECORD key(bool down, WORD virtual_key, char character, DWORD modifiers = 0) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = virtual_key;
    r.Event.KeyEvent.uChar.AsciiChar = character;
    r.Event.KeyEvent.dwControlKeyState = modifiers;
    return r;
}

std::vector<INPUT_RECORD> press(WORD virtual_key, char character, DWORD modifiers = 0) {
    return {key(true, virtual_key, character, modifiers),
            key(false, virtual_key, character, modifiers)};
}

INPUT_RECORD focus() {
    INPUT_RECORD r{};
    r.EventType = FOCUS_EVENT;
    r.Event.FocusEvent.bSetFocus = TRUE;
    return r;
}

INPUT_RECORD mouse_click() {
    INPUT_RECORD r{};
    r.EventType = MOUSE_EVENT;
    r.Event.MouseEvent.dwButtonState = FROM_LEFT_1ST_BUTTON_PRESSED;
    return r;
}

// quillsum.exe on the shared console, standard output to a pipe.
struct tool_child {
    PROCESS_INFORMATION process{};
    HANDLE output = INVALID_HANDLE_VALUE;
    std::string screen;

    tool_child(const std::string& path, HANDLE standard_input) {
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        HANDLE write_end = INVALID_HANDLE_VALUE;
        if (!CreatePipe(&output, &write_end, &sa, 0)) return;
        SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = standard_input;
        startup.hStdOutput = write_end;
        startup.hStdError = write_end;
        const std::string program = tool_path();
        std::string command_line = "\"" + program + "\" " + quote_argument(path);
        CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &process);
        close_handle(write_end);
    }
    ~tool_child() {
        if (process.hProcess) {
            if (running()) TerminateProcess(process.hProcess, 255);
            WaitForSingleObject(process.hProcess, deadline_ms);
            close_handle(process.hProcess);
            close_handle(process.hThread);
        }
        close_handle(output);
    }
    tool_child(const tool_child&) = delete;
    tool_child& operator=(const tool_child&) = delete;

    bool started() const { return process.hProcess != nullptr; }

    bool running() const { return WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT; }

    bool still_waiting() const {
        return WaitForSingleObject(process.hProcess, still_waiting_ms) == WAIT_TIMEOUT;
    }

    // Collects the program's output until it holds `text`.
    bool shows(const std::string& text) {
        return poll_until([&] {
            DWORD available = 0;
            if (PeekNamedPipe(output, nullptr, 0, nullptr, &available, nullptr) && available) {
                std::string chunk(available, '\0');
                DWORD got = 0;
                if (ReadFile(output, chunk.data(), available, &got, nullptr))
                    screen.append(chunk, 0, got);
            }
            return screen.find(text) != std::string::npos;
        });
    }

    // The exit status, or -1 when the program did not end in time.
    int status() const {
        if (WaitForSingleObject(process.hProcess, deadline_ms) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return static_cast<int>(code);
    }
};

struct null_input {
    HANDLE handle;
    null_input() {
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        handle = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                             OPEN_EXISTING, 0, nullptr);
    }
    ~null_input() { close_handle(handle); }
};

// A distinctive mode for the console before the program runs, so that its
// restoration can be seen.
constexpr DWORD mode_before_wait = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                   ENABLE_INSERT_MODE | ENABLE_EXTENDED_FLAGS;

struct wait_case {
    const char* what;
    std::vector<INPUT_RECORD> ignored; // typed first: must not end the wait
    std::vector<INPUT_RECORD> ending;  // then this ends it
};

std::vector<INPUT_RECORD> joined(std::vector<std::vector<INPUT_RECORD>> parts) {
    std::vector<INPUT_RECORD> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(ToolConsole, OneKeyEndsTheWaitAndTheModeIsRestored) {
    shared_console console;
    ASSERT_TRUE(console.ready()) << "no console to attach to, error " << GetLastError();
    temp_dir dir;
    const std::string path = dir.write("abc", {'a', 'b', 'c'});
    const wait_case cases[] = {
        {"letter after Shift", joined({press(VK_SHIFT, 0, SHIFT_PRESSED)}), press('A', 'a')},
        {"letter after modifier and lock keys, releases, focus and mouse",
         joined({press(VK_SHIFT, 0, SHIFT_PRESSED),
                 press(VK_CONTROL, 0, LEFT_CTRL_PRESSED),
                 press(VK_MENU, 0, LEFT_ALT_PRESSED),
                 press(VK_CAPITAL, 0, CAPSLOCK_ON),
                 press(VK_NUMLOCK, 0, NUMLOCK_ON | ENHANCED_KEY),
                 {key(false, 'B', 'b'), key(false, VK_RETURN, '\r'), focus(), mouse_click()}}),
         press('A', 'a')},
        {"arrow key", {}, press(VK_UP, 0, ENHANCED_KEY)},
        {"Enter", {}, press(VK_RETURN, '\r')},
        {"Esc", {}, press(VK_ESCAPE, 0x1B)},
        {"Ctrl+C", {}, {key(true, 'C', 3, LEFT_CTRL_PRESSED)}},
        {"F1", {}, press(VK_F1, 0)},
    };
    null_input no_input;
    for (const wait_case& c : cases) {
        ASSERT_TRUE(FlushConsoleInputBuffer(console.input));
        ASSERT_TRUE(SetConsoleMode(console.input, mode_before_wait));
        const DWORD before = console.mode();
        tool_child child(path, no_input.handle);
        ASSERT_TRUE(child.started()) << c.what;
        ASSERT_TRUE(child.shows(abc_line)) << c.what << ": [" << child.screen << "]";
        // Every input mode flag is off while it waits.
        ASSERT_TRUE(console.reaches_mode(0)) << c.what << ": mode " << console.mode();
        if (!c.ignored.empty()) {
            console.type(c.ignored);
            ASSERT_TRUE(console.queue_empty()) << c.what;
            EXPECT_TRUE(child.still_waiting()) << c.what;
        }
        console.type(c.ending);
        EXPECT_EQ(child.status(), 1) << c.what;
        EXPECT_EQ(console.mode(), before) << c.what;
        EXPECT_EQ(child.screen, abc_line) << c.what;
    }
}

TEST(ToolConsole, AKeyQueuedBeforeTheProgramStartsStillCounts) {
    shared_console console;
    ASSERT_TRUE(console.ready());
    temp_dir dir;
    ASSERT_TRUE(FlushConsoleInputBuffer(console.input));
    console.type(press('K', 'k'));
    null_input no_input;
    tool_child child(dir.write("abc", {'a', 'b', 'c'}), no_input.handle);
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.status(), 1);
    EXPECT_TRUE(child.shows(abc_line));
}

TEST(ToolConsole, StandardInputFromAFileDoesNotEndTheWait) {
    shared_console console;
    ASSERT_TRUE(console.ready());
    temp_dir dir;
    const std::string keys_file = dir.write("keys.txt", {'y', '\r', '\n', 'q', '\r', '\n'});
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE input = CreateFileA(keys_file.c_str(), GENERIC_READ, FILE_SHARE_READ, &sa, OPEN_EXISTING,
                               0, nullptr);
    ASSERT_NE(input, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(FlushConsoleInputBuffer(console.input));
    {
        tool_child child(dir.file("missing"), input);
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(child.shows("\r\n"));
        ASSERT_TRUE(console.reaches_mode(0));
        EXPECT_TRUE(child.still_waiting());
        console.type(press(VK_SPACE, ' '));
        EXPECT_EQ(child.status(), 1);
        EXPECT_EQ(child.screen, "\r\n");
    }
    close_handle(input);
}
