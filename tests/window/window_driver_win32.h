// Drives quill.exe from another process, as a user and a screen reader
// would: starts it the way Explorer starts a verb's command, finds its
// windows, reads the rows of their list views, presses keys, uses the
// clipboard and closes the windows. The test program and quill.exe are
// built for the same target, so the list view's records have the same
// layout in both.
#ifndef QUILL_TESTS_WINDOW_WINDOW_DRIVER_WIN32_H
#define QUILL_TESTS_WINDOW_WINDOW_DRIVER_WIN32_H

#include <windows.h>

#include <string>
#include <vector>

namespace window_driving {

// Time-outs, generous: the machine may be busy with other tests. Nothing is
// asserted about how long a step takes.
inline constexpr DWORD window_wait_ms = 60000;
inline constexpr DWORD settle_wait_ms = 120000;
inline constexpr DWORD exit_wait_ms = 60000;

// The window classes and the parts' ids, as window/ declares them.
inline constexpr wchar_t list_window_class[] = L"quill.list";
inline constexpr wchar_t check_window_class[] = L"quill.check";
inline constexpr int status_id = 100;
inline constexpr int progress_id = 101;
inline constexpr int list_id = 102;
inline constexpr int message_id = 103;
// The progress bar's range: per mille.
inline constexpr int progress_end = 1000;

// The columns of each window.
enum list_column { name_column, size_column, fingerprint_column, compared_column, folder_column };
inline constexpr int list_columns = 5;
enum check_column { line_column, check_name_column, result_column, check_fingerprint_column };
inline constexpr int check_columns = 4;

struct started {
    HANDLE process = nullptr;
    DWORD id = 0;
    DWORD error = 0; // CreateProcessW's, when it failed
};

// quill.exe as given in QUILL_PROGRAM (CTest sets it), as a Windows path.
std::wstring quill_program();

// Starts `program` with each path quoted, as Explorer starts `quill.exe "%1"`:
// a wide command line, no console, no handles inherited.
started start_program(const std::wstring& program, const std::vector<std::wstring>& paths);

// Waits for the process to end; false when it is still running at the
// time-out. `exit_code` then holds its status.
bool wait_for_exit(const started& p, DWORD timeout_ms, DWORD& exit_code);

// Ends a process left running by a failed test and closes its handle.
void end_process(started& p);

// The visible top-level windows of `window_class` that belong to one of
// `process_ids`.
std::vector<HWND> find_windows(const wchar_t* window_class, const std::vector<DWORD>& process_ids);

// What a test says when no window came: the likeliest cause.
inline constexpr char no_window_help[] =
    "no window of quill.exe came. Under Wine: was the prefix's server started before the "
    "display? Its desktop takes the DISPLAY of the server's first program and keeps it; "
    "`bash scripts/wine-server.sh stop <win32|win64>`, then `start` with DISPLAY set";

// Waits until one such window exists; null at the time-out.
HWND wait_for_window(const wchar_t* window_class, const std::vector<DWORD>& process_ids,
                     DWORD timeout_ms = window_wait_ms);

// The text of a part of a window (WM_GETTEXT, which the system carries
// between processes).
std::wstring part_text(HWND window, int part_id);

// The overall progress bar's position, 0 to progress_end; -1 when the window
// does not answer.
int progress_of(HWND window);

// Every row's cells, read from the window's process: the list view writes
// each cell into memory allocated there (VirtualAllocEx), which is read back
// with ReadProcessMemory. Empty, with `error` set, when that fails.
std::vector<std::vector<std::wstring>> read_rows(HWND window, int columns, std::string& error);

// Selects row `index` alone, as a click would; false when the list view
// did not take it.
bool select_row(HWND window, int index);

// How many rows are selected; -1 when the window does not answer.
int selected_count(HWND window);

// Waits until the window shows `rows` rows and every one is settled: the
// overall progress at its end and the top line counting them all. False at
// the time-out, with what the window showed last in `why`.
bool wait_until_settled(HWND window, std::size_t rows, std::string& why,
                        DWORD timeout_ms = settle_wait_ms);

// Puts the window in front; false when it is not the foreground window at
// the time-out.
bool bring_to_front(HWND window, DWORD timeout_ms = window_wait_ms);

// Presses Ctrl and `key` (a virtual key: 'A', 'C') and lets them go, through
// SendInput: the system gives them to the foreground window.
bool press_ctrl_key(WORD key);

// The clipboard's text (CF_UNICODETEXT); false when it holds none or cannot
// be opened.
bool clipboard_text(std::wstring& text);
bool set_clipboard_text(const std::wstring& text);

// Asks the window to close (WM_CLOSE), as its Close button and Esc do.
void close_window(HWND window);

// UTF-8 <-> UTF-16, for messages and the test tables.
std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& text);

// Whether the tests can show windows: under Wine, DISPLAY must name the X
// server Wine shows them on. False, with a message that says how to run the
// tests, when it does not.
bool display_ready(std::string& why);

} // namespace window_driving

#endif
