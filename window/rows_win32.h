// The rows a window shows and the thread that reads their files. The window's
// thread only shows rows; one reading thread per window turns its inputs into
// rows and fingerprints them one at a time, in the order given, and tells the
// window what changed by posted messages. Closing the window stops the
// reading between two 16 KiB reads.
#ifndef QUILL_WINDOW_ROWS_WIN32_H
#define QUILL_WINDOW_ROWS_WIN32_H

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

enum class row_state {
    queued,
    reading,
    done,     // `fingerprint` holds the text
    failed,   // `reason` says why
    stopped,  // the window was closed while it was read
    missing,  // a list's file that is not there
    refused,  // a list's name that is not opened; `reason` says why
    bad_line, // a list's line that names no file; `reason` says why
};

struct row {
    std::wstring path;      // the name to open, full (may be past MAX_PATH)
    std::wstring name;      // as shown, copied and saved
    std::wstring folder;    // the folder the file is in, as shown
    std::uint64_t size = 0; // bytes, once known
    bool size_known = false;
    std::size_t line = 0; // a list's line number (check windows)
    std::string expected; // the fingerprint a list gives (check windows)
    row_state state = row_state::queued;
    int percent = 0;         // while reading
    std::string fingerprint; // 128 lower-case hex digits, when done
    std::wstring reason;
    unsigned long error = 0; // the system's, when the file did not open
};

// Sent to the window by the reading thread: rows were added (read the count
// again), and row `wParam` changed.
inline constexpr UINT rows_added_message = WM_APP + 1;
inline constexpr UINT row_changed_message = WM_APP + 2;

struct window_rows;

// What differs between the two windows: how an input becomes rows, and what
// is done with a row before and after its file is read.
struct row_source {
    // Appends rows for one input (add_row); runs on the reading thread.
    void (*expand)(window_rows& rows, const std::wstring& input);
    // Before the file is read, on a copy of the row: sets the path to open,
    // or settles the row (state and reason) and returns false. May be null.
    bool (*prepare)(window_rows& rows, row& r);
    // After a row's file was read: a check window compares. May be null.
    void (*settle)(row& r);
};

struct window_rows {
    CRITICAL_SECTION lock;
    std::vector<row> rows;
    std::deque<std::wstring> inputs; // not yet turned into rows
    std::size_t next = 0;            // the next row to read
    std::size_t settled = 0;         // rows no longer queued or reading
    bool expanding = false;          // an input is being turned into rows
    std::atomic<bool> stopping{false};
    bool rows_posted = false; // a rows_added_message is on its way
    HANDLE wake = nullptr;    // set when inputs arrive or the window closes
    HANDLE thread = nullptr;
    HWND window = nullptr;
    row_source source{};
    // What the source's steps keep from one call to the next, used by the
    // reading thread alone: the paths that have a row (a list window reads a
    // file given twice once), the folder a check window's list names its
    // files in. Not thread_local objects: built by mingw-w64, their
    // destructors ran at the reading thread's end on storage already freed,
    // so closing one window while another kept the process left its heap
    // broken.
    std::unordered_set<std::wstring> seen_paths;
    std::u16string list_folder;
};

// Starts the reading thread for `window`; false when it cannot be started.
bool start_rows(window_rows& rows, HWND window, row_source source);

// Hands inputs to the reading thread.
void add_inputs(window_rows& rows, const std::vector<std::wstring>& inputs);

// On the reading thread: appends a row and tells the window. A row added
// settled (a list's bad line) is never read.
void add_row(window_rows& rows, row r);

// On the window's thread, for rows_added_message: the number of rows now.
std::size_t take_row_count(window_rows& rows);

// Stops the reading (between two reads, or between two files of a folder
// walk) and waits for the thread up to `wait_ms`; frees what the rows hold
// once the thread has ended.
void stop_rows(window_rows& rows, DWORD wait_ms);

// A copy of row `index`, taken under the lock; false when there is none.
bool copy_row(window_rows& rows, std::size_t index, row& out);

struct row_tally {
    std::size_t total = 0;
    std::size_t settled = 0;
    std::size_t reading_percent = 0; // of the row being read
    // Inputs not yet turned into rows: a folder may take a while to give
    // its first, and more rows are to come even when all shown are settled.
    bool inputs_pending = false;
};
row_tally tally_rows(window_rows& rows);

// How many rows are in each state, and how many fingerprints equal
// `expected` (none when it is empty), counted under one lock.
struct row_counts {
    std::size_t by_state[8] = {};
    std::size_t matching = 0;
    std::size_t as_listed = 0; // done, with the fingerprint a list gives
    std::size_t of(row_state s) const { return by_state[static_cast<int>(s)]; }
};
row_counts count_rows(window_rows& rows, const std::string& expected);

#endif
