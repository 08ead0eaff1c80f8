// The check window: a fingerprint list (*.quill) read line by line, every
// file it names fingerprinted and compared, with a count of each outcome at
// the top. A list may come from anyone: a name that is not a plain path
// inside the list's folder, or that leads out of it through a link, is
// refused and never opened, and every line that names no file is shown with
// its number.
#include "fingerprint_list.h"
#include "inside_folder_win32.h"
#include "rows_win32.h"
#include "window_layout_win32.h"
#include "window_text_win32.h"
#include "windows_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr wchar_t check_window_class[] = L"quill.check";

enum column_index { line_column, name_column, result_column, fingerprint_column };

constexpr UINT status_timer = 1;
constexpr UINT status_ms = 200;

// A list of a million files is some 140 MB; anything far larger is not one.
constexpr std::uint64_t largest_list = 512ull << 20;

struct check_window {
    window_frame frame;
    window_rows* rows = nullptr;
    std::wstring list_path;
    std::wstring list_problem; // why the list itself could not be read
};

check_window* window_of(HWND window) {
    return reinterpret_cast<check_window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
std::u16string utf16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// The list's folder, as the names in it are relative to: the list file's
// own folder.
std::wstring folder_of(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// The list's bytes, or false with the system's error.
bool read_list_file(const std::wstring& path, std::string& bytes, unsigned long& error) {
    std::wstring name = path;
    // A list deep in a tree: its name past MAX_PATH opens in the \\?\ form.
    if (name.size() >= MAX_PATH && name.rfind(L"\\\\", 0) != 0) name = L"\\\\?\\" + name;
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) != 0;
    if (ok && static_cast<std::uint64_t>(size.QuadPart) > largest_list) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        ok = false;
    }
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        std::size_t at = 0;
        while (ok && at < bytes.size()) {
            DWORD got = 0;
            const DWORD want =
                static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1 << 20));
            ok = ReadFile(file, bytes.data() + at, want, &got, nullptr) != 0 && got > 0;
            at += got;
        }
    }
    error = ok ? 0 : GetLastError();
    CloseHandle(file);
    return ok;
}

void expand_list(window_rows& rows, const std::wstring& list_path) {
    std::string bytes;
    unsigned long error = 0;
    if (!read_list_file(list_path, bytes, error)) {
        row r;
        r.name = list_path;
        r.state = row_state::failed;
        r.error = error;
        r.reason = system_message(error);
        add_row(rows, std::move(r));
        return;
    }
    rows.list_folder = utf16(folder_of(list_path));
    const fingerprint_list list = read_fingerprint_list(bytes);
    // Entries and problems in the file's order.
    std::vector<row> lines;
    for (const list_entry& e : list.entries) {
        row r;
        r.line = e.line;
        r.name = wide(e.name);
        r.expected = e.fingerprint;
        lines.push_back(std::move(r));
    }
    for (const list_problem& p : list.problems) {
        row r;
        r.line = p.line;
        r.name = wide(p.name);
        r.state =
            p.kind == list_problem_kind::refused_name ? row_state::refused : row_state::bad_line;
        r.reason = wide(list_problem_reason(p));
        lines.push_back(std::move(r));
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const row& a, const row& b) { return a.line < b.line; });
    for (row& r : lines)
        add_row(rows, std::move(r));
}

bool prepare_entry(window_rows& rows, row& r) {
    const list_target target = find_in_list_folder(rows.list_folder, utf16(r.name));
    switch (target.place) {
    case target_place::inside:
        r.path = wide(target.final_path);
        return true;
    case target_place::outside:
        r.state = row_state::refused;
        r.reason = L"leads out of the list's folder";
        return false;
    case target_place::missing:
        r.state = row_state::missing;
        return false;
    default:
        r.state = row_state::failed;
        r.error = target.error;
        r.reason = system_message(target.error);
        return false;
    }
}

// A file that went between the look and the read is missing too.
void settle_entry(row& r) {
    if (r.state == row_state::failed &&
        (r.error == ERROR_FILE_NOT_FOUND || r.error == ERROR_PATH_NOT_FOUND))
        r.state = row_state::missing;
}

const row_source check_rows_source{expand_list, prepare_entry, settle_entry};

std::wstring result_text(const row& r) {
    switch (r.state) {
    case row_state::queued:
        return L"queued";
    case row_state::reading:
        return L"reading " + std::to_wstring(r.percent) + L"%";
    case row_state::done:
        return r.fingerprint == r.expected ? L"OK" : L"changed";
    case row_state::missing:
        return L"missing";
    case row_state::stopped:
        return L"stopped";
    case row_state::refused:
        return L"refused: " + r.reason;
    case row_state::bad_line:
        return L"not a list line: " + r.reason;
    default:
        return L"cannot be read: " + r.reason;
    }
}

std::wstring cell_text(const row& r, int column) {
    switch (column) {
    case line_column:
        return r.line ? std::to_wstring(r.line) : L"";
    case name_column:
        return r.name;
    case result_column:
        return result_text(r);
    default:
        return r.state == row_state::done ? widened_ascii(r.fingerprint) : L"";
    }
}

void answer_cell(check_window& w, NMLVDISPINFOW& info) {
    if (!(info.item.mask & LVIF_TEXT) || info.item.cchTextMax <= 0) return;
    row r;
    std::wstring text;
    if (copy_row(*w.rows, static_cast<std::size_t>(info.item.iItem), r))
        text = cell_text(r, info.item.iSubItem);
    lstrcpynW(info.item.pszText, text.c_str(), info.item.cchTextMax);
}

// "3 OK, 1 changed, 1 missing, 0 cannot be read", and the refused names and
// bad lines when there are any.
void update_status(check_window& w) {
    const row_tally t = tally_rows(*w.rows);
    const row_counts c = count_rows(*w.rows, std::string());
    const std::size_t ok = c.as_listed, changed = c.of(row_state::done) - c.as_listed;
    std::wstring status;
    if (t.settled < t.total)
        status = L"Checking " + std::to_wstring(t.settled + 1) + L" of " +
                 std::to_wstring(t.total) + L": ";
    status += std::to_wstring(ok) + L" OK, " + std::to_wstring(changed) + L" changed, " +
              std::to_wstring(c.of(row_state::missing)) + L" missing, " +
              std::to_wstring(c.of(row_state::failed)) + L" cannot be read";
    if (c.of(row_state::refused))
        status += L", " + std::to_wstring(c.of(row_state::refused)) + L" refused";
    if (c.of(row_state::bad_line))
        status += L", " + counted(c.of(row_state::bad_line), L"bad line", L"bad lines");
    set_text(w.frame.status, status);
    const std::size_t done = t.total ? (t.settled * 1000 + t.reading_percent * 10) / t.total : 0;
    SendMessageW(w.frame.progress, PBM_SETPOS, t.total ? done : 0, 0);
    set_text(w.frame.message, L"List: " + w.list_path);
}

bool create(HWND window, const std::wstring& list_path) {
    auto* w = new check_window;
    w->frame.window = window;
    w->list_path = list_path;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
    static const std::wstring fingerprint_width(128, L'0');
    build_frame(w->frame,
                {{L"Line", 40, L"000000", true},
                 {L"Name", 220, nullptr, false},
                 {L"Result", 200, nullptr, false},
                 {L"Fingerprint", 200, fingerprint_width.c_str(), false}},
                {{close_button_id, L"Close"}});
    w->rows = new window_rows;
    if (!start_rows(*w->rows, window, check_rows_source)) return false;
    add_inputs(*w->rows, {list_path});
    SetTimer(window, status_timer, status_ms, nullptr);
    return true;
}

void destroy(HWND window) {
    check_window* w = window_of(window);
    if (!w) return;
    KillTimer(window, status_timer);
    if (w->rows) {
        stop_rows(*w->rows, 2000);
        if (!w->rows->thread) delete w->rows;
    }
    free_frame(w->frame);
    delete w;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    count_window_out();
}

LRESULT CALLBACK check_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CREATE) {
        const auto& creation = *reinterpret_cast<CREATESTRUCTW*>(lparam);
        return create(window, static_cast<const wchar_t*>(creation.lpCreateParams)) ? 0 : -1;
    }
    check_window* w = window_of(window);
    if (!w) return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
    case WM_SIZE:
        lay_out(w->frame);
        return 0;
    case WM_DPICHANGED: {
        const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        apply_dpi(w->frame, HIWORD(wparam));
        return 0;
    }
    case WM_GETMINMAXINFO: {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lparam);
        limits.ptMinTrackSize = {scaled(480, w->frame.dpi), scaled(240, w->frame.dpi)};
        return 0;
    }
    case WM_NOTIFY: {
        auto& header = *reinterpret_cast<NMHDR*>(lparam);
        if (header.hwndFrom == w->frame.list && header.code == LVN_GETDISPINFOW)
            answer_cell(*w, reinterpret_cast<NMLVDISPINFOW&>(header));
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == close_button_id) SendMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    case rows_added_message:
        ListView_SetItemCountEx(w->frame.list, static_cast<int>(take_row_count(*w->rows)),
                                LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        return 0;
    case row_changed_message:
        ListView_RedrawItems(w->frame.list, static_cast<int>(wparam), static_cast<int>(wparam));
        return 0;
    case WM_TIMER: {
        update_status(*w);
        const row_tally t = tally_rows(*w->rows);
        if (t.settled == t.total && !t.inputs_pending) KillTimer(window, status_timer);
        return 0;
    }
    case WM_CLOSE:
        w->rows->stopping.store(true);
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        destroy(window);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool register_class() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = check_window_procedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hIcon = LoadIconW(c.hInstance, MAKEINTRESOURCEW(1));
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = check_window_class;
    registered = RegisterClassExW(&c) != 0;
    return registered;
}

std::wstring file_name_of(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

HWND open_check_window(const std::wstring& list_path) {
    if (!register_class()) return nullptr;
    const std::wstring title = file_name_of(list_path) + L" - quill";
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, check_window_class, title.c_str(),
                                  WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr),
                                  const_cast<wchar_t*>(list_path.c_str()));
    if (!window) return nullptr;
    count_window_in();
    check_window& w = *window_of(window);
    size_to_columns(w.frame, 16);
    ShowWindow(window, SW_SHOW);
    update_status(w);
    SetFocus(w.frame.list);
    return window;
}
