// What both windows are built of: a line of text at the top with the overall
// progress under it, a list view of rows, a second line for what the last
// command did, and a row of buttons, laid out for the window's DPI (each
// monitor's own: the manifest asks for per-monitor awareness) in the
// system's message font.
#ifndef QUILL_WINDOW_WINDOW_LAYOUT_WIN32_H
#define QUILL_WINDOW_WINDOW_LAYOUT_WIN32_H

#include <windows.h>

#include <string>
#include <vector>

// Control ids: the same in both windows, so that a program that reads the
// window (a screen reader script, the tests) finds each part by its id.
enum control_id : int {
    status_id = 100,   // the top line: how far the reading is
    progress_id = 101, // the overall progress bar
    list_id = 102,     // the rows
    message_id = 103,  // what the last command did, what the clipboard holds
    add_button_id = 110,
    copy_button_id = 111,
    save_button_id = 112,
    close_button_id = IDCANCEL, // Esc closes, as in a dialog
};

struct column {
    const wchar_t* title;
    int min_dip;         // the narrowest it is made
    const wchar_t* fits; // a text it is made wide enough for, or null
    bool right_aligned;
};

struct button {
    int id;
    const wchar_t* text;
};

struct window_frame {
    HWND window = nullptr;
    HWND status = nullptr;
    HWND progress = nullptr;
    HWND list = nullptr;
    HWND message = nullptr;
    std::vector<HWND> buttons;
    std::vector<column> columns;
    HFONT font = nullptr;
    UINT dpi = 96;
};

// The DPI of the monitor the window is on (or the system's, before Windows
// 10, where every monitor has it).
UINT window_dpi(HWND window);
int scaled(int dip, UINT dpi);

// Makes the parts of `frame.window` (already created): the list view is a
// virtual one (LVS_OWNERDATA: the window answers LVN_GETDISPINFOW), every
// part reachable by Tab.
void build_frame(window_frame& frame, const std::vector<column>& columns,
                 const std::vector<button>& buttons);

// Font and column widths for a new DPI, then the layout.
void apply_dpi(window_frame& frame, UINT dpi);

// Places the parts in the window's client area.
void lay_out(const window_frame& frame);

// The window's first size: as wide as the columns need, within the monitor's
// work area.
void size_to_columns(const window_frame& frame, int rows_shown);

void free_frame(window_frame& frame);

// What every window of the program answers alike: a new size, a new DPI (the
// window moved to another monitor), its smallest size. True when `message`
// was one of those.
bool frame_message(window_frame& frame, UINT message, WPARAM wparam, LPARAM lparam);

// Registers a top-level window class with the project's icon, once.
bool register_window_class(const wchar_t* name, WNDPROC procedure);

// The overall progress: the settled rows, and the share read of the one
// being read.
void show_progress(const window_frame& frame, std::size_t total, std::size_t settled,
                   std::size_t reading_percent);

// Sets a control's text only when it differs, so that a line updated many
// times a second does not flicker or keep a screen reader talking.
void set_text(HWND control, const std::wstring& text);

#endif
