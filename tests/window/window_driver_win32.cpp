/*
 * Drives the program's windows from a separate test process: it starts the program, finds its
 * windows, reads their parts, selects rows, sends keys and exchanges text with the clipboard.
 * Messages that need an answer go through ask, whose time limit turns a hung window into a failed
 * result instead of a stuck test. Item records for the list view are first copied into the
 * window's own process, because the pointers in them mean nothing across processes. The usual
 * order is start_program, wait_for_window with the returned id, wait_until_settled before rows are
 * read, and end_process at the end to release the process handle.
 */
#include "window/window_driver_win32.h"
#include "support/under_wine_win32.h"

#include <commctrl.h>

#include <cstring>

namespace window_driving {

namespace {

constexpr DWORD poll_ms = 50;
// How long one message to the window may take before it is taken as hung.
constexpr UINT answer_ms = 10000;

// A message to a window of another process that may be busy or gone:
// false when it did not answer.
bool ask(HWND window, UINT message, WPARAM wparam, LPARAM lparam, DWORD_PTR& answer) {
    // A zero return covers a timeout, a hung window and an invalid handle alike. The message's own
    // result lands in answer, which has a meaning only when this returns true.
    return SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, answer_ms,
                               &answer) != 0;
}

// What find_windows passes through the LPARAM of EnumWindows. The two pointers are borrowed, which
// is enough because EnumWindows returns only after its last callback.
struct window_search {
    const wchar_t* window_class;
    const std::vector<DWORD>* process_ids;
    std::vector<HWND> found;
};

BOOL CALLBACK take_if_wanted(HWND window, LPARAM context) {
    window_search& search = *reinterpret_cast<window_search*>(context);
    wchar_t name[64] = {};
    if (!IsWindowVisible(window) || !GetClassNameW(window, name, 64) ||
        std::wcscmp(name, search.window_class) != 0)
        return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // An id listed twice would add the same window twice, so process_ids should hold each id once.
    for (DWORD id : *search.process_ids)
        if (id == process) search.found.push_back(window);
    // TRUE keeps the enumeration going after a match as well, so every matching window is
    // collected.
    return TRUE;
}

bool open_clipboard() {
    // The window may hold the clipboard open for a moment, reading it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (OpenClipboard(nullptr)) return true;
        // With 100 attempts and 50 ms between them, the clipboard is given about five seconds to
        // come free.
        Sleep(poll_ms);
    }
    return false;
}

// Lays out at most the first `most` rows, one to a line with each cell in brackets, for the
// message of a failed wait.
std::string cells_of(const std::vector<std::vector<std::wstring>>& rows, std::size_t most) {
    std::string out;
    for (std::size_t i = 0; i < rows.size() && i < most; ++i) {
        out += "\n  ";
        for (const std::wstring& cell : rows[i])
            out += "[" + utf8(cell) + "]";
    }
    return out;
}

} // namespace

std::wstring quill_program() {
    wchar_t value[32768];
    // An unset variable gives 0, and a value that does not fit gives the size it needs, at least
    // 32768. Both end as an empty path.
    const DWORD length = GetEnvironmentVariableW(L"QUILL_PROGRAM", value, 32768);
    std::wstring path(value, length < 32768 ? length : 0);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

started start_program(const std::wstring& program, const std::vector<std::wstring>& paths) {
    // Each path is wrapped in quotes so that its blanks stay inside one argument. A backslash
    // before the closing quote is not doubled: the program's quotes only group, so "D:\" arrives
    // as D:\.
    std::wstring command_line = L"\"" + program + L"\"";
    for (const std::wstring& path : paths)
        command_line += L" \"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    started s;
    // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
    // On success the process handle passes to the caller, who gives it back through end_process.
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        s.error = GetLastError();
        return s;
    }
    CloseHandle(process.hThread);
    s.process = process.hProcess;
    s.id = process.dwProcessId;
    return s;
}

// False covers a program that never started, one still running at the timeout and a failed query.
// exit_code is to be read only after true.
bool wait_for_exit(const started& p, DWORD timeout_ms, DWORD& exit_code) {
    if (!p.process || WaitForSingleObject(p.process, timeout_ms) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(p.process, &exit_code) != 0;
}

void end_process(started& p) {
    if (!p.process) return;
    // A wait of zero only asks whether the process has already ended. TerminateProcess returns
    // before the process is gone, hence the second wait.
    if (WaitForSingleObject(p.process, 0) != WAIT_OBJECT_0) {
        TerminateProcess(p.process, 255);
        WaitForSingleObject(p.process, exit_wait_ms);
    }
    CloseHandle(p.process);
    // The cleared handle makes a second call do nothing.
    p.process = nullptr;
}

std::vector<HWND> find_windows(const wchar_t* window_class, const std::vector<DWORD>& process_ids) {
    window_search search{window_class, &process_ids, {}};
    EnumWindows(take_if_wanted, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND wait_for_window(const wchar_t* window_class, const std::vector<DWORD>& process_ids,
                     DWORD timeout_ms) {
    // The unsigned difference of two tick counts stays right when the counter wraps: from
    // 0xFFFFFFF0 to 0x10 it gives 0x20, or 32 ms. The other timed loops here rely on the same
    // subtraction.
    const DWORD start = GetTickCount();
    for (;;) {
        // The search comes before the time check, so even a timeout of 0 gets one look.
        const std::vector<HWND> found = find_windows(window_class, process_ids);
        if (!found.empty()) return found.front();
        if (GetTickCount() - start > timeout_ms) return nullptr;
        Sleep(poll_ms);
    }
}

std::wstring part_text(HWND window, int part_id) {
    HWND part = GetDlgItem(window, part_id);
    DWORD_PTR length = 0;
    if (!part || !ask(part, WM_GETTEXTLENGTH, 0, 0, length)) return L"(no answer)";
    // WM_GETTEXTLENGTH leaves out the terminator while WM_GETTEXT counts it in its room, hence the
    // extra character. The text may change between the two messages, so the final size is what was
    // copied. The system carries WM_GETTEXT's buffer across processes, so no remote memory is
    // needed here.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!ask(part, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), copied))
        return L"(no answer)";
    text.resize(copied);
    return text;
}

// Gives -1 when the bar is absent or does not answer.
int progress_of(HWND window) {
    DWORD_PTR position = 0;
    HWND bar = GetDlgItem(window, progress_id);
    if (!bar || !ask(bar, PBM_GETPOS, 0, 0, position)) return -1;
    return static_cast<int>(position);
}

namespace {

// Memory in the window's process for an item record and a cell's text: the
// list view reads the record and writes the text where it points, in its
// own process.
constexpr std::size_t text_room = 4096; // characters

// The block holds the LVITEMW first and the cell's text right behind it. Both addresses are valid
// only in the window's process and must not be dereferenced here. The record contains a pointer,
// so the test and the program need the same bitness for its layout to agree.
struct remote_item {
    HANDLE process = nullptr;
    char* address = nullptr;
    wchar_t* text() const { return reinterpret_cast<wchar_t*>(address + sizeof(LVITEMW)); }
};

// A failure can leave the process handle open with no memory behind it, so callers run
// free_remote_item whatever this returns.
bool open_remote_item(HWND list, remote_item& remote, std::string& error) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(list, &process_id);
    remote.process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
    if (!list || !remote.process) {
        error = "the list view or its process cannot be reached: " + std::to_string(GetLastError());
        return false;
    }
    remote.address = static_cast<char*>(
        VirtualAllocEx(remote.process, nullptr, sizeof(LVITEMW) + text_room * sizeof(wchar_t),
                       MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!remote.address) {
        error = "VirtualAllocEx failed: " + std::to_string(GetLastError());
        return false;
    }
    return true;
}

// The memory goes first, since releasing it needs the process handle. MEM_RELEASE requires a size
// of 0 and frees the whole block.
void free_remote_item(remote_item& remote) {
    if (remote.address) VirtualFreeEx(remote.process, remote.address, 0, MEM_RELEASE);
    if (remote.process) CloseHandle(remote.process);
    remote = {};
}

// Sends `message` to the list with the record `item`, copied into the
// window's process.
bool send_item(HWND list, const remote_item& remote, UINT message, WPARAM wparam,
               const LVITEMW& item, DWORD_PTR& answer) {
    // The record has to be in place before the message goes out. The one block is used again for
    // the next message, each overwriting the record before it.
    return WriteProcessMemory(remote.process, remote.address, &item, sizeof item, nullptr) &&
           ask(list, message, wparam, reinterpret_cast<LPARAM>(remote.address), answer);
}

} // namespace

// The error must come in empty: the loops stop as soon as it holds text, and any text at the end
// clears the rows. The caller thus gets the complete table or none of it.
std::vector<std::vector<std::wstring>> read_rows(HWND window, int columns, std::string& error) {
    HWND list = GetDlgItem(window, list_id);
    remote_item remote;
    std::vector<std::vector<std::wstring>> rows;
    DWORD_PTR count = 0;
    if (!open_remote_item(list, remote, error)) {
    } else if (!ask(list, LVM_GETITEMCOUNT, 0, 0, count)) {
        error = "the list view does not answer LVM_GETITEMCOUNT";
    } else {
        for (int i = 0; i < static_cast<int>(count) && error.empty(); ++i) {
            std::vector<std::wstring> cells;
            for (int c = 0; c < columns && error.empty(); ++c) {
                LVITEMW item{};
                item.mask = LVIF_TEXT;
                item.iItem = i;
                item.iSubItem = c;
                item.pszText = remote.text();
                item.cchTextMax = static_cast<int>(text_room);
                DWORD_PTR length = 0;
                std::wstring text(text_room, L'\0');
                // The answer is the text's length without its terminator, so "abc" gives 3 and 4
                // characters, or 8 bytes, are copied back. Requiring less than text_room keeps
                // that copy inside both buffers.
                if (!send_item(list, remote, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), item,
                               length) ||
                    length >= text_room ||
                    !ReadProcessMemory(remote.process, remote.text(), text.data(),
                                       (length + 1) * sizeof(wchar_t), nullptr)) {
                    error = "row " + std::to_string(i) + " column " + std::to_string(c) +
                            " cannot be read: " + std::to_string(GetLastError());
                    break;
                }
                text.resize(length);
                cells.push_back(std::move(text));
            }
            rows.push_back(std::move(cells));
        }
    }
    free_remote_item(remote);
    if (!error.empty()) rows.clear();
    return rows;
}

bool select_row(HWND window, int index) {
    HWND list = GetDlgItem(window, list_id);
    remote_item remote;
    std::string error;
    // The mask names the bit to change and the state stays 0, so this record clears the selection.
    // Sent with index -1, it applies to every row.
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    LVITEMW one{};
    one.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    one.state = LVIS_SELECTED | LVIS_FOCUSED;
    DWORD_PTR answer = 0;
    // The old selection is cleared before the new row is set; the other way round, the new row
    // would be cleared too.
    const bool selected =
        open_remote_item(list, remote, error) &&
        send_item(list, remote, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), none, answer) &&
        send_item(list, remote, LVM_SETITEMSTATE, static_cast<WPARAM>(index), one, answer) &&
        answer != 0;
    free_remote_item(remote);
    // The list is asked afterwards, so success means that exactly one row is selected.
    return selected && selected_count(window) == 1;
}

int selected_count(HWND window) {
    DWORD_PTR count = 0;
    if (!ask(GetDlgItem(window, list_id), LVM_GETSELECTEDCOUNT, 0, 0, count)) return -1;
    return static_cast<int>(count);
}

namespace {

// Whether the top line counts `rows` rows, all settled: a list window's says
// "<rows> files read: ...", a check window's gives the count of each outcome
// (adding up to the rows) without "Checking". The window updates it some
// times a second, so it may lag behind the rows and the progress bar.
bool top_line_counts(HWND window, std::size_t rows) {
    const std::wstring status = part_text(window, status_id);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // The count is matched at the start of the line, so "13 files read" does not pass for 3 rows,
    // and a single row needs "1 file read".
    if (std::wcscmp(name, list_window_class) == 0)
        return status.starts_with(std::to_wstring(rows) +
                                  (rows == 1 ? L" file read" : L" files read"));
    if (status.starts_with(L"Checking")) return false;
    std::size_t sum = 0, number = 0;
    // The added blank closes a number that ends the line. A line such as "2 same, 1 changed" adds
    // up to 2 + 1 = 3 and so matches three rows.
    for (wchar_t c : status + L" ") {
        if (c >= L'0' && c <= L'9') {
            number = number * 10 + static_cast<std::size_t>(c - L'0');
        } else {
            sum += number;
            number = 0;
        }
    }
    return sum == rows;
}

} // namespace

bool wait_until_settled(HWND window, std::size_t rows, std::string& why, DWORD timeout_ms) {
    const DWORD start = GetTickCount();
    HWND list = GetDlgItem(window, list_id);
    for (;;) {
        DWORD_PTR count = 0;
        const bool answered = ask(list, LVM_GETITEMCOUNT, 0, 0, count);
        const int progress = progress_of(window);
        // All three signs must agree in the same round, because the rows, the bar and the top line
        // are not updated together.
        if (answered && count == rows && progress == progress_end && top_line_counts(window, rows))
            return true;
        // A window that has closed ends the wait at once. The message then records the last values
        // seen and up to 30 rows of three columns.
        if (GetTickCount() - start > timeout_ms || !IsWindow(window)) {
            std::string error;
            const auto shown = read_rows(window, 3, error);
            why = "not settled: " + std::to_string(count) + " rows of " + std::to_string(rows) +
                  ", progress " + std::to_string(progress) + ", top line \"" +
                  utf8(part_text(window, status_id)) + "\"" + error + cells_of(shown, 30);
            return false;
        }
        Sleep(poll_ms);
    }
}

bool bring_to_front(HWND window, DWORD timeout_ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (GetForegroundWindow() == window) return true;
        if (GetTickCount() - start > timeout_ms) return false;
        // Windows may refuse a change of the foreground window, so the request is repeated each
        // round and counts only once GetForegroundWindow confirms it.
        SetForegroundWindow(window);
        Sleep(poll_ms);
    }
}

// The keys go to whichever window has the keyboard, so bring_to_front has to succeed first. The
// order is Ctrl down, key down, key up, Ctrl up, sent as one batch so that other input cannot fall
// in between.
bool press_ctrl_key(WORD key) {
    INPUT keys[4] = {};
    const WORD order[4] = {VK_CONTROL, key, key, VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = order[i];
        keys[i].ki.wScan = static_cast<WORD>(MapVirtualKeyW(order[i], MAPVK_VK_TO_VSC));
        keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    return SendInput(4, keys, sizeof(INPUT)) == 4;
}

bool clipboard_text(std::wstring& text) {
    if (!open_clipboard()) return false;
    bool got = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The block's size bounds the search for the terminator, and can be larger than the
            // text. The handle still belongs to the clipboard, so it is unlocked but not freed.
            const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
            std::size_t length = 0;
            while (length < capacity && chars[length] != L'\0')
                ++length;
            text.assign(chars, length);
            got = true;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return got;
}

// The memory is the caller's to free until SetClipboardData succeeds; from then on the system owns
// it. That is why both failure paths free it and the successful one does not.
bool set_clipboard_text(const std::wstring& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!open_clipboard()) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!put) GlobalFree(memory);
    return put;
}

// Posted rather than sent, so the call returns before the window has dealt with it. Use
// wait_for_exit to learn when the program has ended.
void close_window(HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); }

std::wstring wide(const std::string& text) {
    // The conversion calls treat a length of 0 as an error, so empty text is answered here.
    // Otherwise a first call measures and a second one fills: the two bytes C3 A9 become one unit,
    // and utf8 turns that unit back into two bytes.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::wstring out(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), static_cast<int>(out.size()));
    return out;
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::string out(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), size,
                                                                 nullptr, 0, nullptr, nullptr)),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), static_cast<int>(out.size()),
                        nullptr, nullptr);
    return out;
}

bool display_ready(std::string& why) {
    if (!testing_support::under_wine()) return true;
    wchar_t display[256];
    const DWORD length = GetEnvironmentVariableW(L"DISPLAY", display, 256);
    // Under Wine, a length of 0 means that DISPLAY is unset or empty. The reason is filled in only
    // when the result is false.
    if (length > 0 && length < 256) return true;
    why = "DISPLAY is not set: the window tests need an X server for Wine to show their windows "
          "on. Run them through `bash scripts/test.sh`, or start one first: "
          "`source scripts/display.sh && quill_display_start`, then "
          "`bash scripts/wine-server.sh stop <win32|win64>` and `start` again (a prefix's desktop "
          "takes the DISPLAY of its server's first program), then "
          "`ctest --preset <win32|win64> -L window_gui` (docs/testing.md).";
    return false;
}

} // namespace window_driving
