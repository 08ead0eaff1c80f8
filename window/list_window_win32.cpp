// The list window: a row per file with its fingerprint, copied with Ctrl+C,
// compared with a fingerprint on the clipboard, saved as a list that checks
// itself.
#include "clipboard_fingerprint.h"
#include "clipboard_win32.h"
#include "file_fingerprint.h"
#include "fingerprint_list.h"
#include "folder_walk_win32.h"
#include "hand_off_win32.h"
#include "rows_win32.h"
#include "save_list_win32.h"
#include "window_layout_win32.h"
#include "window_text_win32.h"
#include "windows_win32.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

#include <string>
#include <vector>

namespace {

// The values are the columns' positions in the array create() gives to build_frame, and they come
// back as iSubItem in answer_cell. A column moved in one place must be moved in the other.
enum column_index { name_column, size_column, fingerprint_column, compared_column, folder_column };

// Select all has no button, only a menu entry and a key. on_command switches on this id together
// with the buttons' ids, so it must differ from them.
enum command_id : int {
    select_all_command = 120,
};

// How often the top line and the overall progress are brought up to date
// while files are read.
constexpr UINT status_timer = 1;
constexpr UINT status_ms = 200;

// Clipboard text longer than this holds no fingerprint worth comparing.
constexpr std::size_t clipboard_most = 4096;

// One per window: create() allocates it and keeps its address in GWLP_USERDATA, and destroy()
// deletes it. The window's thread uses it; the reading thread sees only what `rows` points to.
struct list_window {
    window_frame frame;
    // Allocated apart from this struct, because a reading thread that has not ended when the
    // window goes still uses it.
    window_rows* rows = nullptr;
    std::string expected;   // the fingerprint on the clipboard, or empty
    std::wstring copy_note; // what the last Copy or Save did
    bool closing = false;
};

// Null until create() has stored the pointer and again once destroy() has cleared it, so a caller
// that may run outside that span must check.
list_window* window_of(HWND window) {
    return reinterpret_cast<list_window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Path parts, for names as the rows show them.
std::wstring without_trailing_backslashes(std::wstring path) {
    // "D:\" keeps its backslash: without it, it names the drive's working
    // folder.
    while (path.size() > 3 && path.back() == L'\\')
        path.pop_back();
    return path;
}

// "D:\photos\" gives "photos". "D:\" is returned whole, since nothing follows its backslash and
// the name would come out empty.
std::wstring last_component(const std::wstring& path) {
    const std::wstring trimmed = without_trailing_backslashes(path);
    const std::size_t slash = trimmed.find_last_of(L'\\');
    if (trimmed.size() <= 3 && trimmed.size() >= 2 && trimmed[1] == L':') return trimmed;
    return slash == std::wstring::npos ? trimmed : trimmed.substr(slash + 1);
}

// "D:\photos\a.jpg" gives "D:\photos", without a final backslash; only a drive's root keeps one. A
// path with no backslash has no parent here and gives an empty text.
std::wstring parent_folder(const std::wstring& path) {
    const std::wstring trimmed = without_trailing_backslashes(path);
    const std::size_t slash = trimmed.find_last_of(L'\\');
    if (slash == std::wstring::npos) return L"";
    // "C:\a" is in "C:\".
    return trimmed.substr(0, slash == 2 && trimmed[1] == L':' ? 3 : slash);
}

// Adds a backslash only where the folder lacks one: "D:\" and "a.jpg" give "D:\a.jpg", not two
// backslashes in a row. When either side is empty the other is returned as it is.
std::wstring joined(const std::wstring& folder, const std::wstring& name) {
    if (name.empty()) return folder;
    if (folder.empty()) return name;
    return folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

// The reading thread's side: an input (a file, a folder, a drive) becomes a
// row per file. A file given twice (itself, and in a folder given too) is
// read once.
struct expanding {
    window_rows* rows;
    const std::wstring* input;
    std::wstring shown_root; // what a found file's name starts with
};

// A path as Windows compares names, for the paths a window has rows for.
std::wstring folded(const std::wstring& path) {
    // Upper-cased in a copy, since the result serves only as a key in seen_paths; the row keeps
    // the path as it was spelt.
    std::wstring out = path;
    CharUpperBuffW(out.data(), static_cast<DWORD>(out.size()));
    return out;
}

// Called back for a found file with the `expanding` that expand_input set up. It returns false
// only when `stopping` is set; a repeated path or a file with an error still returns true, so that
// the rest of the input is walked.
bool found_for_row(void* context, const found_file& file) {
    expanding& e = *static_cast<expanding*>(context);
    if (e.rows->stopping.load()) return false;
    row r;
    r.path = joined(*e.input, file.relative_name);
    // The insertion is both the test and the record: "C:\A.txt" after "c:\a.txt" is not inserted,
    // and no second row is made.
    if (!e.rows->seen_paths.insert(folded(r.path)).second) return true;
    // No relative name means that the input is itself the file, so its name is shown without a
    // folder in front.
    if (file.relative_name.empty()) {
        r.name = last_component(*e.input);
        r.folder = parent_folder(*e.input);
    } else {
        // For the input "D:\photos" and the file "sub\a.jpg" the name is "photos\sub\a.jpg" and
        // the folder "D:\photos\sub".
        r.name = joined(e.shown_root, file.relative_name);
        r.folder = parent_folder(r.path);
    }
    // A file with an error still gets a row, already failed and with its reason, so that it is
    // seen and counted. Its size stays unknown and its cell blank.
    if (file.list_error) {
        r.state = row_state::failed;
        r.error = file.list_error;
        r.reason = system_message(file.list_error);
    } else {
        r.size = file.size;
        r.size_known = true;
    }
    add_row(*e.rows, std::move(r));
    return true;
}

void expand_input(window_rows& rows, const std::wstring& input) {
    // A folder's files are shown under the folder's own name: "photos\a.jpg".
    expanding e{&rows, &input, last_component(input)};
    // The walk gets pointers to `e` on this stack and, through it, to `input`, so neither may be
    // used once this function has returned.
    walk_path(input.c_str(), folder_walk{&e, found_for_row});
}

const row_source list_rows_source{expand_input, nullptr, nullptr};

// What the rows show.
std::wstring state_text(const row& r) {
    switch (r.state) {
    case row_state::queued:
        return L"queued";
    case row_state::reading:
        return L"reading " + std::to_wstring(r.percent) + L"%";
    case row_state::done:
        return widened_ascii(r.fingerprint);
    case row_state::stopped:
        return L"stopped";
    default:
        return L"cannot be read: " + r.reason;
    }
}

std::wstring compared_text(const list_window& w, const row& r) {
    // A row still queued, being read or failed has nothing to compare, and a blank says so where
    // "differs" would mislead.
    if (w.expected.empty() || r.state != row_state::done) return L"";
    // Plain equality is enough because both texts are in lower case; parse_fingerprint_text has
    // already lowered the clipboard's digits.
    return r.fingerprint == w.expected ? L"matches" : L"differs";
}

std::wstring cell_text(const list_window& w, const row& r, int column) {
    switch (column) {
    case name_column:
        return r.name;
    case size_column:
        return r.size_known ? grouped_number(r.size) : L"";
    case fingerprint_column:
        return state_text(r);
    case compared_column:
        return compared_text(w, r);
    default:
        return r.folder;
    }
}

// The list control asks for a cell's text when it needs it, so a change in `expected` or in a row
// shows after a redraw, with no text to update in the control.
void answer_cell(list_window& w, NMLVDISPINFOW& info) {
    if (!(info.item.mask & LVIF_TEXT) || info.item.cchTextMax <= 0) return;
    row r;
    std::wstring text;
    // The text is made from a copy of the row, not from the row the reading thread may be
    // changing. When there is no such row the cell is left blank.
    if (copy_row(*w.rows, static_cast<std::size_t>(info.item.iItem), r))
        text = cell_text(w, r, info.item.iSubItem);
    // cchTextMax counts the NUL too: a longer text is cut to cchTextMax - 1 characters and still
    // ended.
    lstrcpynW(info.item.pszText, text.c_str(), info.item.cchTextMax);
}

// The top line, the overall progress and the line under the rows.
void update_status(list_window& w) {
    // With 3 files, 1 of them settled with a fingerprint, the line reads "Reading file 2 of 3: 1
    // fingerprint". Failed files count as settled, so a file that cannot be read does not hold up
    // the end.
    const row_tally t = tally_rows(*w.rows);
    std::wstring status;
    if (t.total == 0) {
        status = L"Drop files or folders here, or choose Add files.";
    } else if (t.settled < t.total) {
        status =
            L"Reading file " + std::to_wstring(t.settled + 1) + L" of " + std::to_wstring(t.total);
    } else {
        status = counted(t.total, L"file", L"files") + L" read";
    }
    const row_counts counts = count_rows(*w.rows, w.expected);
    const std::size_t fingerprints = counts.of(row_state::done);
    const std::size_t unreadable = counts.of(row_state::failed);
    const std::size_t matches = counts.matching;
    if (t.total > 0) {
        status += L": " + counted(fingerprints, L"fingerprint", L"fingerprints");
        if (unreadable) status += L", " + std::to_wstring(unreadable) + L" cannot be read";
    }
    set_text(w.frame.status, status);
    // Per mille: the settled files, and the share read of the one being read.
    const std::size_t done = t.total ? (t.settled * 1000 + t.reading_percent * 10) / t.total : 0;
    // With 4 files, 1 settled and the next half read, the position is (1 * 1000 + 50 * 10) / 4 =
    // 375. With no files it is 0, and the division is not made.
    SendMessageW(w.frame.progress, PBM_SETPOS, t.total ? done : 0, 0);

    std::wstring compare;
    if (!w.expected.empty())
        compare = matches == 0 ? L"The fingerprint on the clipboard matches no row."
                               : L"The fingerprint on the clipboard matches " +
                                     counted(matches, L"row", L"rows") + L".";
    // The note on the last Copy or Save comes first and the comparison after it, two blanks apart;
    // either may be missing, and with neither the line is cleared.
    std::wstring message = w.copy_note;
    if (!compare.empty()) message += (message.empty() ? L"" : L"  ") + compare;
    set_text(w.frame.message, message);
}

// The rows to copy or save: the selected ones, or all when none is.
std::vector<row> chosen_rows(list_window& w) {
    std::vector<row> out;
    const bool any_selected = ListView_GetSelectedCount(w.frame.list) > 0;
    const int count = ListView_GetItemCount(w.frame.list);
    // The search starts after -1, before the first row, and goes on from the row last found, so
    // the rows come out in the list's order. A result of -1 ends it.
    for (int i = -1; (i = ListView_GetNextItem(w.frame.list, i,
                                               any_selected ? LVNI_SELECTED : LVNI_ALL)) != -1 &&
                     i < count;) {
        row r;
        if (copy_row(*w.rows, static_cast<std::size_t>(i), r)) out.push_back(std::move(r));
    }
    return out;
}

void copy_rows(list_window& w) {
    std::u16string text;
    std::size_t copied = 0, left_out = 0;
    for (const row& r : chosen_rows(w)) {
        if (r.state != row_state::done) {
            ++left_out;
            continue;
        }
        // The cast is sound because wchar_t is a 16-bit UTF-16 unit on Windows, the same size as
        // char16_t. list_line ends each line itself, so the lines are simply joined.
        text += list_line(
            r.fingerprint,
            std::u16string_view(reinterpret_cast<const char16_t*>(r.name.data()), r.name.size()));
        ++copied;
    }
    // Checked before the clipboard is touched, so that a Copy with nothing to give leaves what the
    // user has there.
    if (copied == 0) {
        w.copy_note = L"No row has a fingerprint yet: nothing was copied.";
    } else if (!put_on_clipboard(w.frame.window, std::wstring(text.begin(), text.end()))) {
        w.copy_note = L"The clipboard is in use by another program: nothing was copied.";
    } else {
        w.copy_note = L"Copied " + counted(copied, L"fingerprint", L"fingerprints") + L".";
        if (left_out)
            w.copy_note +=
                L" " + counted(left_out, L"row", L"rows") + L" without a fingerprint left out.";
    }
    update_status(w);
}

void read_clipboard(list_window& w) {
    const std::wstring text = clipboard_text(w.frame.window, clipboard_most);
    std::string fingerprint;
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.data()), text.size());
    // Text that is not a fingerprint empties `expected`, which blanks the Compared column. That
    // includes our own Copy: its lines carry a star and a name after the digits.
    w.expected = parse_fingerprint_text(view, fingerprint) ? fingerprint : std::string();
    // Another program's text replaces what our last Copy did.
    if (GetClipboardOwner() != w.frame.window) w.copy_note.clear();
    // Every visible row's comparison may have changed, so the whole list is redrawn; answer_cell
    // then uses the new `expected`.
    InvalidateRect(w.frame.list, nullptr, FALSE);
    update_status(w);
}

// The one way in for paths from the command line, the dialog, a drop or a hand-off. Saved lists
// get check windows of their own, and the rest become rows here.
void add_paths(list_window& w, const std::vector<std::wstring>& paths) {
    std::vector<std::wstring> lists, others;
    sort_paths(paths, lists, others);
    for (const std::wstring& list : lists)
        open_check_window(list);
    if (!others.empty()) {
        add_inputs(*w.rows, others);
        // Setting a timer with the same id again only restarts it, so adding more files during a
        // reading makes no second timer. WM_TIMER stops it when the work is done.
        SetTimer(w.frame.window, status_timer, status_ms, nullptr);
    }
}

void add_files_by_dialog(list_window& w) {
    // Room for many names: the dialog fails with FNERR_BUFFERTOOSMALL
    // rather than cut the selection short.
    std::vector<wchar_t> names(1 << 20, L'\0');
    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = w.frame.window;
    open.lpstrFile = names.data();
    open.nMaxFile = static_cast<DWORD>(names.size());
    open.lpstrTitle = L"Add files";
    open.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY |
                 OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&open)) return;
    // One name: the full path. Several: the folder, then each name in it.
    std::vector<std::wstring> parts;
    // Each name ends in a NUL and an empty one ends the list: "C:\a", "x.txt", "y.txt" become
    // three parts, and the paths C:\a\x.txt and C:\a\y.txt.
    for (const wchar_t* p = names.data(); *p; p += lstrlenW(p) + 1)
        parts.emplace_back(p);
    std::vector<std::wstring> paths;
    if (parts.size() == 1)
        paths = parts;
    else
        for (std::size_t i = 1; i < parts.size(); ++i)
            paths.push_back(joined(parts[0], parts[i]));
    add_paths(w, paths);
}

void take_drop(list_window& w, HDROP drop) {
    std::vector<std::wstring> paths;
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Without a buffer the call returns the length without the NUL, so the text is made one
        // longer for the copy and then cut back.
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        DragQueryFileW(drop, i, path.data(), length + 1);
        path.resize(length);
        paths.push_back(full_path(path));
    }
    // Frees the drop's memory, so it comes after the last name is copied out and before add_paths,
    // which needs only the copies.
    DragFinish(drop);
    add_paths(w, paths);
}

void show_context_menu(list_window& w, LPARAM at) {
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) { // from the keyboard: at the focused row, or the list's corner
        RECT place{};
        const int focused = ListView_GetNextItem(w.frame.list, -1, LVNI_FOCUSED);
        if (focused < 0 || !ListView_GetItemRect(w.frame.list, focused, &place, LVIR_LABEL))
            GetClientRect(w.frame.list, &place);
        // The menu opens just below the focused row, or at the lower left of the list when no row
        // has the focus. The point is the list's own and must become a screen position for
        // TrackPopupMenu.
        point = {place.left, place.bottom};
        ClientToScreen(w.frame.list, &point);
    }
    HMENU menu = CreatePopupMenu();
    // The entries carry the buttons' ids, so a choice reaches on_command as WM_COMMAND just as a
    // click does. The key names after the tab are only text; list_window_keys makes the keys work.
    AppendMenuW(menu, MF_STRING, copy_button_id, L"&Copy\tCtrl+C");
    AppendMenuW(menu, MF_STRING, select_all_command, L"Select &all\tCtrl+A");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, save_button_id, L"&Save list...\tCtrl+S");
    AppendMenuW(menu, MF_STRING, add_button_id, L"A&dd files...\tCtrl+O");
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, point.x, point.y, 0, w.frame.window, nullptr);
    DestroyMenu(menu);
}

// Takes every row whatever is selected, unlike Copy, and also those without a fingerprint. The
// text save_rows_by_dialog returns takes the place of the last Copy's note.
void save_list(list_window& w) {
    std::vector<row> rows;
    const int count = ListView_GetItemCount(w.frame.list);
    for (int i = 0; i < count; ++i) {
        row r;
        if (copy_row(*w.rows, static_cast<std::size_t>(i), r)) rows.push_back(std::move(r));
    }
    w.copy_note = save_rows_by_dialog(w.frame.window, rows);
    update_status(w);
}

bool create(HWND window) {
    auto* w = new list_window;
    w->frame.window = window;
    // Stored before the controls are made, so that messages they send their parent meanwhile find
    // the struct.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
    // The longest texts the columns hold: a fingerprint, a size of some
    // gigabytes, a comparison.
    static const std::wstring fingerprint_width(128, L'0');
    build_frame(w->frame,
                {{L"Name", 180, nullptr, false},
                 {L"Size", 60, L"0,000,000,000,000", true},
                 {L"Fingerprint", 200, fingerprint_width.c_str(), false},
                 {L"Compared", 60, L"differs ", false},
                 {L"Folder", 220, nullptr, false}},
                {{add_button_id, L"&Add files..."},
                 {copy_button_id, L"&Copy"},
                 {save_button_id, L"&Save list..."},
                 {close_button_id, L"Close"}});
    w->rows = new window_rows;
    // On failure WM_CREATE answers -1, the system destroys the window, and CreateWindowExW gives
    // open_list_window a null handle.
    if (!start_rows(*w->rows, window, list_rows_source)) return false;
    AddClipboardFormatListener(window);
    DragAcceptFiles(window, TRUE);
    // The listener tells only of later changes; a fingerprint copied before the window opened is
    // found here.
    read_clipboard(*w);
    return true;
}

void destroy(HWND window) {
    list_window* w = window_of(window);
    if (!w) return;
    RemoveClipboardFormatListener(window);
    KillTimer(window, status_timer);
    if (w->rows) {
        // The thread is asked to stop before anything it uses is freed. If it has not ended in the
        // time given, `thread` is still set and the rows are left to it.
        stop_rows(*w->rows, 2000);
        // A thread still in a read the system holds keeps its rows.
        if (!w->rows->thread) delete w->rows;
    }
    free_frame(w->frame);
    delete w;
    // The window still gets messages after WM_DESTROY; with the pointer cleared they go to
    // DefWindowProcW instead of the deleted struct.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    count_window_out();
}

LRESULT on_notify(list_window& w, NMHDR& header) {
    if (header.hwndFrom != w.frame.list) return 0;
    if (header.code == LVN_GETDISPINFOW) answer_cell(w, reinterpret_cast<NMLVDISPINFOW&>(header));
    return 0;
}

// Buttons, menu entries and accelerator keys all arrive here by id, so a command behaves the same
// whichever way it was given.
LRESULT on_command(list_window& w, int id) {
    switch (id) {
    case add_button_id:
        add_files_by_dialog(w);
        break;
    case copy_button_id:
        copy_rows(w);
        break;
    case save_button_id:
        save_list(w);
        break;
    case select_all_command:
        // The index -1 applies the state to all items in one call.
        ListView_SetItemState(w.frame.list, -1, LVIS_SELECTED, LVIS_SELECTED);
        break;
    case close_button_id:
        // Sent, not posted: WM_CLOSE destroys the window before this returns, and `w` is deleted
        // by then. Nothing after this call may use it.
        SendMessageW(w.frame.window, WM_CLOSE, 0, 0);
        break;
    }
    return 0;
}

LRESULT CALLBACK list_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CREATE) return create(window) ? 0 : -1;
    list_window* w = window_of(window);
    // Some messages, such as WM_GETMINMAXINFO, come before WM_CREATE, when there is no struct yet.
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
    case WM_NOTIFY:
        return on_notify(*w, *reinterpret_cast<NMHDR*>(lparam));
    case WM_COMMAND:
        return on_command(*w, LOWORD(wparam));
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wparam) == w->frame.list) {
            show_context_menu(*w, lparam);
            return 0;
        }
        break;
    case WM_COPYDATA: {
        std::vector<std::wstring> paths;
        // The answer 0 is not hand_off_taken, so the sender opens its own window and keeps its
        // paths. The message's data lasts only for this call, and read_hand_off copies the paths
        // out of it.
        if (w->closing || !read_hand_off(*reinterpret_cast<COPYDATASTRUCT*>(lparam), paths))
            return 0;
        add_paths(*w, paths);
        SetForegroundWindow(window);
        return hand_off_taken;
    }
    case WM_DROPFILES:
        take_drop(*w, reinterpret_cast<HDROP>(wparam));
        return 0;
    case WM_CLIPBOARDUPDATE:
        read_clipboard(*w);
        return 0;
    case rows_added_message:
        // The control is told only how many rows there are. The flags keep it from repainting
        // everything and from scrolling away from where the user is.
        ListView_SetItemCountEx(w->frame.list, static_cast<int>(take_row_count(*w->rows)),
                                LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        return 0;
    case row_changed_message:
        // wparam is the changed row's index; only that row is drawn again.
        ListView_RedrawItems(w->frame.list, static_cast<int>(wparam), static_cast<int>(wparam));
        return 0;
    case WM_TIMER: {
        update_status(*w);
        const row_tally t = tally_rows(*w->rows);
        // All rows settled is not enough: a folder still to be walked may add more, and at the
        // very start 0 of 0 are settled. The status is updated first, so the last tick shows the
        // final counts.
        if (t.settled == t.total && !t.inputs_pending) KillTimer(window, status_timer);
        return 0;
    }
    case WM_CLOSE:
        // No more hand-offs: a process that sends one now opens its own
        // window. The reading stops at its next read.
        w->closing = true;
        w->rows->stopping.store(true);
        // Runs WM_DESTROY, and with it destroy(), before it returns, so `w` must not be used after
        // it.
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        destroy(window);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// The class is registered once for the process and serves each later list window. A failure is not
// remembered, so the next call tries again.
bool register_class() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = list_window_procedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hIcon = LoadIconW(c.hInstance, MAKEINTRESOURCEW(1));
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour stands in for a brush as its index plus one, so that the index 0 is not
    // taken as no brush.
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = list_window_class;
    registered = RegisterClassExW(&c) != 0;
    return registered;
}

} // namespace

// Made at the first call and shared from then on. The keys are virtual-key codes, so Ctrl+C works
// whether Caps Lock is on or not.
HACCEL list_window_keys() {
    static HACCEL keys = [] {
        ACCEL table[] = {{FCONTROL | FVIRTKEY, 'C', copy_button_id},
                         {FCONTROL | FVIRTKEY, 'A', select_all_command},
                         {FCONTROL | FVIRTKEY, 'S', save_button_id},
                         {FCONTROL | FVIRTKEY, 'O', add_button_id}};
        // The count must match the table's entries; a key added above needs it raised.
        return CreateAcceleratorTableW(table, 4);
    }();
    return keys;
}

HWND open_list_window(const std::vector<std::wstring>& paths) {
    if (!register_class()) return nullptr;
    HWND window =
        CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES, list_window_class, L"quill",
                        WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return nullptr;
    count_window_in();
    // CreateWindowExW has run create() before it returned, so the struct is there once the handle
    // is not null.
    list_window& w = *window_of(window);
    size_to_columns(w.frame, 16);
    ShowWindow(window, SW_SHOW);
    add_paths(w, paths);
    // Needed when no path became an input: no timer runs then, and this writes the line that
    // invites the user to drop files.
    update_status(w);
    SetFocus(w.frame.list);
    return window;
}
