// quillsum.exe's key wait at a real console. The test attaches to a headless
// console (held by a helper process started without a window), starts the
// tool on it and injects key records the way a keyboard would queue them.
#include "support/vectors.h"
#include "support/temp_dir.h"
#include "tool/long_file.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

using namespace testing_support;
using namespace tool_testing;

namespace {

constexpr DWORD deadline_ms = 20000;
// For reading a file sized to take a few seconds: on a loaded machine, more.
constexpr DWORD long_deadline_ms = 180000;
// How long a program that should still be waiting is watched.
constexpr DWORD still_waiting_ms = 1000;

const std::string abc_line = chain_case_named("abc").fingerprint + "\r\n";

void close_handle(HANDLE& h) {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
}

template <typename Ready> bool poll_until(Ready ready, DWORD within_ms = deadline_ms) {
    const DWORD start = GetTickCount();
    while (!ready()) {
        if (GetTickCount() - start > within_ms) return false;
        Sleep(10);
    }
    return true;
}

// A console screen buffer's characters, row after row, from the top.
std::string characters_of(HANDLE buffer) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(buffer, &info)) return "(no screen buffer)";
    // The rows down to a little below the cursor: the buffer may be long.
    const SHORT rows = std::min<SHORT>(info.dwSize.Y, info.dwCursorPosition.Y + 4);
    std::string cells(static_cast<std::size_t>(info.dwSize.X) * rows, ' ');
    DWORD got = 0;
    ReadConsoleOutputCharacterA(buffer, cells.data(), static_cast<DWORD>(cells.size()), COORD{0, 0},
                                &got);
    cells.resize(got);
    return cells;
}

// The same, cut into rows without their trailing blanks.
std::vector<std::string> rows_of(HANDLE buffer) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(buffer, &info)) return {};
    const std::string cells = characters_of(buffer);
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < cells.size(); at += static_cast<std::size_t>(info.dwSize.X)) {
        std::string row = cells.substr(at, static_cast<std::size_t>(info.dwSize.X));
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

// What the screen holds as one text: the rows joined (a long line wraps
// from one to the next), without the blanks at the end.
std::string text_of(HANDLE buffer) {
    std::string text = characters_of(buffer);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool shows_a_progress_line(HANDLE buffer) {
    for (const std::string& row : rows_of(buffer))
        if (is_progress_line(row)) return true;
    return false;
}

// Fills the whole buffer with `c` and puts the cursor top left.
void fill(HANDLE buffer, char c) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    ASSERT_TRUE(GetConsoleScreenBufferInfo(buffer, &info));
    DWORD done = 0;
    ASSERT_TRUE(FillConsoleOutputCharacterA(
        buffer, c, static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y),
        COORD{0, 0}, &done));
    ASSERT_TRUE(SetConsoleCursorPosition(buffer, COORD{0, 0}));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A console shared with the programs this test starts.
struct shared_console {
    PROCESS_INFORMATION holder{};
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE output = INVALID_HANDLE_VALUE; // inheritable: a child's standard output or error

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
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        output = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
    }
    ~shared_console() {
        close_handle(input);
        close_handle(output);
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

    bool ready() const { return input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE; }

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

// quillsum.exe on the shared console, standard output and error to a pipe
// unless other (inheritable) handles are given.
struct tool_child {
    PROCESS_INFORMATION process{};
    HANDLE output = INVALID_HANDLE_VALUE;
    std::string screen;

    tool_child(const std::string& path, HANDLE standard_input,
               HANDLE standard_output = INVALID_HANDLE_VALUE,
               HANDLE standard_error = INVALID_HANDLE_VALUE) {
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        HANDLE write_end = INVALID_HANDLE_VALUE;
        if (!CreatePipe(&output, &write_end, &sa, 0)) return;
        SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = standard_input;
        startup.hStdOutput = standard_output == INVALID_HANDLE_VALUE ? write_end : standard_output;
        startup.hStdError = standard_error == INVALID_HANDLE_VALUE ? write_end : standard_error;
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
    bool shows(const std::string& text, DWORD within_ms = deadline_ms) {
        return poll_until(
            [&] {
                DWORD available = 0;
                if (PeekNamedPipe(output, nullptr, 0, nullptr, &available, nullptr) && available) {
                    std::string chunk(available, '\0');
                    DWORD got = 0;
                    if (ReadFile(output, chunk.data(), available, &got, nullptr))
                        screen.append(chunk, 0, got);
                }
                return screen.find(text) != std::string::npos;
            },
            within_ms);
    }

    // The exit status, or -1 when the program did not end in time.
    int status(DWORD within_ms = deadline_ms) const {
        if (WaitForSingleObject(process.hProcess, within_ms) != WAIT_OBJECT_0) return -1;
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

TEST(ToolConsole, ProgressLineWhileALongFileIsRead) {
    shared_console console;
    ASSERT_TRUE(console.ready()) << "no console to attach to, error " << GetLastError();
    temp_dir dir;
    const long_file file = make_long_file(dir.file("long"));
    ASSERT_EQ(file.fingerprint.size(), 128u)
        << "standard output [" << file.run.output << "], error [" << file.run.errors << "]";
    const std::string& fingerprint = file.fingerprint;
    null_input no_input;
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};

    {
        SCOPED_TRACE("standard output and error on the console");
        ASSERT_TRUE(FlushConsoleInputBuffer(console.input));
        fill(console.output, ' ');
        tool_child child(file.path, no_input.handle, console.output, console.output);
        ASSERT_TRUE(child.started());
        EXPECT_TRUE(
            poll_until([&] { return shows_a_progress_line(console.output); }, long_deadline_ms))
            << text_of(console.output);
        ASSERT_TRUE(poll_until([&] { return console.mode() == 0; }, long_deadline_ms));
        console.type(press(VK_SPACE, ' '));
        EXPECT_EQ(child.status(), 1);
        // Erased before the line: the screen holds the line alone.
        EXPECT_EQ(text_of(console.output), fingerprint);
    }
    {
        SCOPED_TRACE("standard output to a pipe: the line still shows on the console");
        ASSERT_TRUE(FlushConsoleInputBuffer(console.input));
        fill(console.output, ' ');
        tool_child child(file.path, no_input.handle, INVALID_HANDLE_VALUE, console.output);
        ASSERT_TRUE(child.started());
        EXPECT_TRUE(
            poll_until([&] { return shows_a_progress_line(console.output); }, long_deadline_ms))
            << text_of(console.output);
        ASSERT_TRUE(child.shows(file.run.output, long_deadline_ms));
        ASSERT_TRUE(console.reaches_mode(0));
        console.type(press(VK_SPACE, ' '));
        EXPECT_EQ(child.status(), 1);
        EXPECT_EQ(child.screen, file.run.output);
        EXPECT_EQ(text_of(console.output), "");
    }
    {
        SCOPED_TRACE("standard error to a file");
        const std::string errors_path = dir.file("errors.txt");
        HANDLE errors = CreateFileA(errors_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(errors, INVALID_HANDLE_VALUE);
        ASSERT_TRUE(FlushConsoleInputBuffer(console.input));
        fill(console.output, ' ');
        {
            tool_child child(file.path, no_input.handle, INVALID_HANDLE_VALUE, errors);
            ASSERT_TRUE(child.started());
            ASSERT_TRUE(child.shows(file.run.output, long_deadline_ms));
            ASSERT_TRUE(console.reaches_mode(0));
            console.type(press(VK_SPACE, ' '));
            EXPECT_EQ(child.status(), 1);
            EXPECT_EQ(child.screen, file.run.output);
        }
        close_handle(errors);
        EXPECT_EQ(read_file(errors_path), "");
        EXPECT_EQ(text_of(console.output), "");
    }
}

TEST(ToolConsole, NoProgressLineForShortWork) {
    // Standard error is a screen buffer of its own, filled with a mark: a
    // line drawn there, even if erased, would leave blanks in it.
    shared_console console;
    ASSERT_TRUE(console.ready());
    temp_dir dir;
    const std::string path = dir.write("small", pattern251(1 << 20));
    const tool_run piped = run_tool({path});
    ASSERT_EQ(piped.output.size(), 130u);
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE errors =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &sa, CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(errors, INVALID_HANDLE_VALUE);
    fill(errors, 'Z');
    const std::string marked = characters_of(errors);
    ASSERT_EQ(marked.find_first_not_of('Z'), std::string::npos);
    ASSERT_TRUE(FlushConsoleInputBuffer(console.input));
    {
        null_input no_input;
        tool_child child(path, no_input.handle, INVALID_HANDLE_VALUE, errors);
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(child.shows(piped.output));
        ASSERT_TRUE(console.reaches_mode(0));
        console.type(press(VK_SPACE, ' '));
        EXPECT_EQ(child.status(), 1);
        EXPECT_EQ(child.screen, piped.output);
    }
    EXPECT_EQ(characters_of(errors), marked);
    close_handle(errors);
}
