/*
 * Creates a window's controls and keeps them placed and sized for its DPI, from measures written
 * for 96 DPI. build_frame needs `window` set; it makes the controls without a size and ends in
 * apply_dpi, which sets font and column widths and ends in lay_out. From then on frame_message
 * reacts to the system: a new size only moves the controls, a new DPI goes through apply_dpi
 * again. size_to_columns reads the widths that apply_dpi set, so it comes after build_frame. The
 * frame owns its font, which apply_dpi replaces and free_frame deletes.
 */
#include "window_layout_win32.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Margins and sizes in 96-DPI pixels (DIPs), as Windows' layout guidelines
// give them for dialogs.
constexpr int margin_dip = 11;
constexpr int gap_dip = 7;
constexpr int button_width_dip = 88;
constexpr int button_height_dip = 26;
constexpr int line_height_dip = 18;
constexpr int progress_height_dip = 12;
constexpr int column_padding_dip = 16;

// Functions of Windows 10 (1607), looked up at run time: the program also
// runs on older systems, where every monitor has the system's DPI.
template <typename Function> Function user32_function(const char* name) {
    // Null when user32.dll does not export the name, so callers test before calling. The cast
    // checks nothing: the function type must match the export exactly.
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT system_dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // Never 0, since message_font divides by it.
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// The caller owns the font returned and must delete it.
HFONT message_font(UINT dpi) {
    using for_dpi_function = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
    static const auto for_dpi = user32_function<for_dpi_function>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // This call already gives the height for `dpi`, so the font is made from it unscaled.
    if (for_dpi && for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
        return CreateFontIndirectW(&metrics.lfMessageFont);
    // The older call gives the height for the system's DPI, hence the scaling: -12 at 96 becomes
    // -18 for 144.
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi),
                                            static_cast<int>(system_dpi()));
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

HWND make_child(HWND parent, const wchar_t* window_class, const wchar_t* text, DWORD style, int id,
                DWORD ex_style = 0) {
    // Created with no size, as lay_out places it later. For a child window the menu argument
    // carries the control's id.
    return CreateWindowExW(ex_style, window_class, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

int text_width(HWND control, HFONT font, const wchar_t* text) {
    HDC dc = GetDC(control);
    // Without the font selected, the text would be measured in the device context's default one.
    // The old object goes back before the release, so that the font is not left selected when
    // apply_dpi comes to delete it.
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cx;
}

// The widest of the minimum, the padded title and the padded sample text. At 144 DPI a minimum of
// 100 is 150 pixels; a title 140 pixels wide with 24 of padding raises it to 164.
int column_width(const window_frame& frame, const column& c) {
    int width = scaled(c.min_dip, frame.dpi);
    const int padding = scaled(column_padding_dip, frame.dpi);
    for (const wchar_t* text : {c.title, c.fits}) {
        if (!text) continue;
        const int fitted = text_width(frame.list, frame.font, text) + padding;
        if (fitted > width) width = fitted;
    }
    return width;
}

} // namespace

UINT window_dpi(HWND window) {
    using dpi_function = UINT(WINAPI*)(HWND);
    static const auto for_window = user32_function<dpi_function>("GetDpiForWindow");
    // 0 stands for both a missing function and a failed call, and either falls back to the
    // system's DPI.
    const UINT dpi = for_window ? for_window(window) : 0;
    return dpi ? dpi : system_dpi();
}

// Rounds to the nearest pixel: 11 at 120 DPI is 13.75, so 14.
int scaled(int dip, UINT dpi) { return MulDiv(dip, static_cast<int>(dpi), 96); }

void build_frame(window_frame& frame, const std::vector<column>& columns,
                 const std::vector<button>& buttons) {
    HWND w = frame.window;
    frame.columns = columns;
    // SS_NOPREFIX shows an ampersand in the text as it is, instead of underlining the character
    // after it.
    frame.status = make_child(w, L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, status_id);
    frame.progress = make_child(w, PROGRESS_CLASSW, L"", 0, progress_id);
    SendMessageW(frame.progress, PBM_SETRANGE32, 0, 1000);
    frame.list = make_child(w, WC_LISTVIEWW, L"",
                            WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, list_id,
                            WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(frame.list,
                                      LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        LVCOLUMNW c{};
        c.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        c.fmt = columns[i].right_aligned ? LVCFMT_RIGHT : LVCFMT_LEFT;
        c.pszText = const_cast<wchar_t*>(columns[i].title);
        // A provisional width; apply_dpi sets the real one below.
        c.cx = 100;
        ListView_InsertColumn(frame.list, static_cast<int>(i), &c);
    }
    frame.message =
        make_child(w, L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, message_id);
    for (const button& b : buttons)
        frame.buttons.push_back(make_child(w, L"BUTTON", b.text, WS_TABSTOP | BS_PUSHBUTTON, b.id));
    // Has to come last: it sends the font to the controls and sets the widths of the columns made
    // above.
    apply_dpi(frame, window_dpi(w));
}

void apply_dpi(window_frame& frame, UINT dpi) {
    frame.dpi = dpi;
    HFONT old = frame.font;
    frame.font = message_font(dpi);
    for (HWND part : {frame.status, frame.list, frame.message})
        SendMessageW(part, WM_SETFONT, reinterpret_cast<WPARAM>(frame.font), TRUE);
    for (HWND b : frame.buttons)
        SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(frame.font), TRUE);
    // Measured with frame.font and frame.dpi, so both must already be the new ones.
    for (std::size_t i = 0; i < frame.columns.size(); ++i)
        ListView_SetColumnWidth(frame.list, static_cast<int>(i),
                                column_width(frame, frame.columns[i]));
    // Deleted only after the controls have the new font, as they would otherwise draw with a dead
    // handle. Null on the first call.
    if (old) DeleteObject(old);
    lay_out(frame);
}

// Stacks status and progress from the top, buttons and message from the bottom, and gives the list
// what is left between.
void lay_out(const window_frame& frame) {
    RECT client;
    GetClientRect(frame.window, &client);
    const UINT dpi = frame.dpi;
    const int margin = scaled(margin_dip, dpi), gap = scaled(gap_dip, dpi);
    const int line = scaled(line_height_dip, dpi), bar = scaled(progress_height_dip, dpi);
    const int button_width = scaled(button_width_dip, dpi);
    const int button_height = scaled(button_height_dip, dpi);
    const int width = client.right - 2 * margin;
    int y = margin;
    MoveWindow(frame.status, margin, y, width, line, TRUE);
    y += line + gap / 2;
    MoveWindow(frame.progress, margin, y, width, bar, TRUE);
    y += bar + gap;
    // With a client height of 400 at 96 DPI, y is 51 here and the list ends at 331, so it is 280
    // high; the message follows at 338 and the buttons at 363.
    const int bottom_of_list = client.bottom - margin - button_height - gap - line - gap;
    // In a very low window the two stacks meet, and the height is held at 0 instead of going
    // negative.
    MoveWindow(frame.list, margin, y, width, bottom_of_list > y ? bottom_of_list - y : 0, TRUE);
    MoveWindow(frame.message, margin, bottom_of_list + gap, width, line, TRUE);
    // Buttons from the right edge, in the order given read left to right.
    int x =
        client.right - margin - static_cast<int>(frame.buttons.size()) * (button_width + gap) + gap;
    // The final "+ gap" takes back the gap after the last button, which so ends on the margin.
    // With three buttons in a client 600 wide at 96 DPI, x starts at 311 and the last one ends at
    // 589.
    for (HWND b : frame.buttons) {
        MoveWindow(b, x, client.bottom - margin - button_height, button_width, button_height, TRUE);
        x += button_width + gap;
    }
}

void size_to_columns(const window_frame& frame, int rows_shown) {
    int width = 0;
    for (std::size_t i = 0; i < frame.columns.size(); ++i)
        width += ListView_GetColumnWidth(frame.list, static_cast<int>(i));
    const UINT dpi = frame.dpi;
    // Counts in a vertical scroll bar, so that its appearance does not cover part of the columns.
    width += 2 * scaled(margin_dip, dpi) + GetSystemMetrics(SM_CXVSCROLL) + scaled(8, dpi);
    // One row more than asked for, for the column header: 10 rows at 96 DPI take 11 * 20 = 220.
    const int list_height = (rows_shown + 1) * scaled(line_height_dip + 2, dpi);
    int height =
        list_height + 3 * scaled(line_height_dip, dpi) +
        scaled(button_height_dip + progress_height_dip + 2 * margin_dip + 3 * gap_dip, dpi);
    // Width and height so far are the client area's. The adjusted rectangle starts at negative
    // coordinates, so the outer size is taken as a difference of its edges.
    RECT frame_rect{0, 0, width, height};
    AdjustWindowRectEx(&frame_rect, static_cast<DWORD>(GetWindowLongPtrW(frame.window, GWL_STYLE)),
                       FALSE, static_cast<DWORD>(GetWindowLongPtrW(frame.window, GWL_EXSTYLE)));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(frame.window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    // At most nine tenths of the work area: 1728 on one 1920 wide.
    const int outer_width =
        std::min<int>(frame_rect.right - frame_rect.left, (area.right - area.left) * 9 / 10);
    const int outer_height =
        std::min<int>(frame_rect.bottom - frame_rect.top, (area.bottom - area.top) * 9 / 10);
    // Centred from the work area's own corner, which is not at 0, 0 on every monitor.
    SetWindowPos(frame.window, nullptr, area.left + (area.right - area.left - outer_width) / 2,
                 area.top + (area.bottom - area.top - outer_height) / 2, outer_width, outer_height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void free_frame(window_frame& frame) {
    // Controls do not own the font sent to them, so this belongs after their last drawing. The
    // null makes a second call harmless.
    if (frame.font) DeleteObject(frame.font);
    frame.font = nullptr;
}

void set_text(HWND control, const std::wstring& text) {
    const int length = GetWindowTextLengthW(control);
    // One character more for the terminator GetWindowTextW writes; the resize drops it again
    // before the comparison.
    std::wstring current(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, current.data(), length + 1);
    current.resize(static_cast<std::size_t>(length));
    if (current != text) SetWindowTextW(control, text.c_str());
}

bool frame_message(window_frame& frame, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SIZE:
        lay_out(frame);
        return true;
    case WM_DPICHANGED: {
        const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
        // This resize can bring a WM_SIZE that lays out at the old DPI; apply_dpi afterwards lays
        // out again at the new one.
        SetWindowPos(frame.window, nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        apply_dpi(frame, HIWORD(wparam));
        return true;
    }
    case WM_GETMINMAXINFO: {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lparam);
        // The limit is for the whole window, borders included: 720 by 360 at 144 DPI.
        limits.ptMinTrackSize = {scaled(480, frame.dpi), scaled(240, frame.dpi)};
        return true;
    }
    }
    return false;
}

bool register_window_class(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = procedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hIcon = LoadIconW(c.hInstance, MAKEINTRESOURCEW(1));
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A window class takes a system colour as its index plus one.
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = name;
    // A name registered earlier counts as success, so calling again does no harm.
    return RegisterClassExW(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// With 4 rows, 1 settled and the next half read, the bar stands at (1000 + 500) / 4 = 375. No rows
// give 0 instead of a division by zero.
void show_progress(const window_frame& frame, std::size_t total, std::size_t settled,
                   std::size_t reading_percent) {
    // The bar's range is 0 to 1000 (build_frame).
    const std::size_t per_mille = total ? (settled * 1000 + reading_percent * 10) / total : 0;
    SendMessageW(frame.progress, PBM_SETPOS, per_mille, 0);
}
