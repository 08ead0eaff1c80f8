/*
 * Keeps a window's rows and runs the thread that fills them in. The window's thread queues inputs
 * and sets an event; the reading thread then expands waiting inputs before it takes the next row
 * to read. Rows, input queue and counters are shared under one lock, and changes are told by
 * posted messages, after which the window copies out what it needs. start_rows must come first,
 * since it creates the lock that the other functions enter.
 */
#include "rows_win32.h"
#include "file_fingerprint.h"
#include "window_text_win32.h"

#include <utility>

namespace {

// Leaves the section on every way out of a scope, early returns included. A copy would leave it a
// second time, so copying is deleted.
struct lock_guard {
    CRITICAL_SECTION& section;
    explicit lock_guard(CRITICAL_SECTION& s) : section(s) { EnterCriticalSection(&section); }
    ~lock_guard() { LeaveCriticalSection(&section); }
    lock_guard(const lock_guard&) = delete;
    lock_guard& operator=(const lock_guard&) = delete;
};

// Posted, not sent, so the reading thread does not wait for the window to handle it.
void tell_changed(window_rows& rows, std::size_t index) {
    PostMessageW(rows.window, row_changed_message, index, 0);
}

// What the fingerprint's progress hook needs of the row it reads.
struct reading {
    window_rows* rows;
    std::size_t index;
    int percent;
    read_failure failure;
    unsigned long error;
};

void reading_started(void* context, std::uint64_t size) {
    reading& r = *static_cast<reading*>(context);
    lock_guard hold(r.rows->lock);
    row& shown = r.rows->rows[r.index];
    if (size != unknown_file_size) {
        shown.size = size;
        shown.size_known = true;
    }
}

// Runs during the read, and its false result asks for the stop. The flag guards no other data, so
// a relaxed load is enough.
bool reading_advanced(void* context, std::uint64_t bytes_read) {
    reading& r = *static_cast<reading*>(context);
    if (r.rows->stopping.load(std::memory_order_relaxed)) return false;
    int percent = 0;
    {
        lock_guard hold(r.rows->lock);
        row& shown = r.rows->rows[r.index];
        // With no size, or a size of zero, there is nothing to divide by: the read goes on without
        // a percentage.
        if (!shown.size_known || shown.size == 0) return true;
        // Rounded down, so that 100 % means read to the end.
        const std::uint64_t whole = bytes_read < shown.size ? bytes_read : shown.size;
        // A file that grew while it was read is held at its first size, so the result never passes
        // 100. Of 200 bytes, 50 give 25 and 199 give 99.
        percent = static_cast<int>(whole * 100 / shown.size);
        // A message goes out only when the whole percent changes, which keeps a large file from
        // flooding the window's queue.
        if (percent == shown.percent) return true;
        shown.percent = percent;
    }
    tell_changed(*r.rows, r.index);
    return true;
}

void reading_failed(void* context, read_failure why, unsigned long error) {
    reading& r = *static_cast<reading*>(context);
    r.failure = why;
    r.error = error;
}

// The row and the count change under one lock, so tally_rows cannot see one without the other.
// read_row comes here at most once per row; a second call would count it twice.
void settle_row(window_rows& rows, std::size_t index, row settled) {
    {
        lock_guard hold(rows.lock);
        rows.rows[index] = std::move(settled);
        ++rows.settled;
    }
    tell_changed(rows, index);
}

// Works on a copy, so that the lock is free during the slow read, and puts the whole row back at
// the end.
void read_row(window_rows& rows, std::size_t index) {
    row r;
    {
        lock_guard hold(rows.lock);
        // A row added already settled was counted by add_row, so it must not reach settle_row.
        if (rows.rows[index].state != row_state::queued) return;
        rows.rows[index].state = row_state::reading;
        r = rows.rows[index];
    }
    tell_changed(rows, index);
    if (rows.source.prepare && !rows.source.prepare(rows, r))
        return settle_row(rows, index, std::move(r));

    reading progress{&rows, index, 0, read_failure::not_opened, 0};
    const read_progress hook{&progress, reading_started, reading_advanced, reading_failed};
    char text[fingerprint_text_size];
    const bool done = compute_file_fingerprint_reporting(r.path.c_str(), text, &hook) != nullptr;
    {
        lock_guard hold(rows.lock);
        // reading_started wrote the size to the shared row, not to this copy. Without these two
        // lines settle_row would overwrite it with the older value.
        r.size = rows.rows[index].size;
        r.size_known = rows.rows[index].size_known;
    }
    if (done) {
        r.state = row_state::done;
        r.fingerprint = text;
    } else if (progress.failure == read_failure::stopped) {
        r.state = row_state::stopped;
    } else {
        r.state = row_state::failed;
        r.error = progress.error;
        r.reason = system_message(progress.error);
    }
    // Runs before the row is put back, so the window never sees a finished row whose settle step
    // is still to come.
    if (rows.source.settle) rows.source.settle(r);
    settle_row(rows, index, std::move(r));
}

// Inputs first, so that the window shows every row (and the overall
// progress counts them all) before the reading of the first is done.
DWORD WINAPI reading_thread(void* parameter) {
    window_rows& rows = *static_cast<window_rows*>(parameter);
    while (!rows.stopping.load()) {
        std::wstring input;
        bool have_input = false;
        std::size_t index = 0;
        bool have_row = false;
        {
            lock_guard hold(rows.lock);
            if (!rows.inputs.empty()) {
                input = std::move(rows.inputs.front());
                rows.inputs.pop_front();
                have_input = true;
                // Set in the same locked step that takes the input off the queue; otherwise
                // tally_rows could find no input pending while its rows are still to come.
                rows.expanding = true;
            } else if (rows.next < rows.rows.size()) {
                // Moved on before the read starts, so the row in hand is at next - 1, where
                // tally_rows looks for it.
                index = rows.next++;
                have_row = true;
            }
        }
        if (have_input) {
            rows.source.expand(rows, input);
            lock_guard hold(rows.lock);
            rows.expanding = false;
        } else if (have_row) {
            read_row(rows, index);
        } else {
            // The event resets itself but stays set until a wait takes it, so an input queued
            // after the check above still ends this wait.
            WaitForSingleObject(rows.wake, INFINITE);
        }
    }
    return 0;
}

} // namespace

bool start_rows(window_rows& rows, HWND window, row_source source) {
    InitializeCriticalSection(&rows.lock);
    rows.window = window;
    rows.source = source;
    rows.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // The fingerprint takes about 17 KiB of the stack, 64 KiB more while a
    // long name is opened, and the folder walk as much again: 1 MiB is room
    // to spare.
    if (rows.wake)
        rows.thread = CreateThread(nullptr, 1 << 20, reading_thread, &rows,
                                   STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    return rows.thread != nullptr;
}

void add_inputs(window_rows& rows, const std::vector<std::wstring>& inputs) {
    {
        lock_guard hold(rows.lock);
        rows.inputs.insert(rows.inputs.end(), inputs.begin(), inputs.end());
    }
    SetEvent(rows.wake);
}

void add_row(window_rows& rows, row r) {
    bool post = false;
    {
        lock_guard hold(rows.lock);
        if (r.state != row_state::queued) ++rows.settled;
        rows.rows.push_back(std::move(r));
        post = !rows.rows_posted;
        rows.rows_posted = true;
    }
    // One message for a burst of rows: the window reads the count when it
    // comes, and clears the flag.
    if (post) PostMessageW(rows.window, rows_added_message, 0, 0);
}

void stop_rows(window_rows& rows, DWORD wait_ms) {
    // Set before the event, so that the woken thread finds it and leaves its loop.
    rows.stopping.store(true);
    if (rows.wake) SetEvent(rows.wake);
    // A read that the system holds (a network file) may outlast the wait;
    // the process then ends with the thread still in it.
    if (rows.thread && WaitForSingleObject(rows.thread, wait_ms) == WAIT_OBJECT_0) {
        CloseHandle(rows.thread);
        rows.thread = nullptr;
    }
}

std::size_t take_row_count(window_rows& rows) {
    lock_guard hold(rows.lock);
    // Cleared under the lock that gives the count: a row added earlier is in this count, and one
    // added later posts a new message.
    rows.rows_posted = false;
    return rows.rows.size();
}

bool copy_row(window_rows& rows, std::size_t index, row& out) {
    lock_guard hold(rows.lock);
    if (index >= rows.rows.size()) return false;
    out = rows.rows[index];
    return true;
}

row_tally tally_rows(window_rows& rows) {
    lock_guard hold(rows.lock);
    row_tally t;
    t.total = rows.rows.size();
    t.settled = rows.settled;
    t.inputs_pending = !rows.inputs.empty() || rows.expanding;
    // The last row taken may not have started or may have settled already; the percentage then
    // stays 0.
    if (rows.next > 0 && rows.next <= rows.rows.size() &&
        rows.rows[rows.next - 1].state == row_state::reading)
        t.reading_percent = static_cast<std::size_t>(rows.rows[rows.next - 1].percent);
    return t;
}

row_counts count_rows(window_rows& rows, const std::string& expected) {
    lock_guard hold(rows.lock);
    row_counts counts;
    for (const row& r : rows.rows) {
        // The states number eight, 0 to 7, and index by_state directly, so a new state needs a
        // larger array.
        ++counts.by_state[static_cast<int>(r.state)];
        if (r.state != row_state::done) continue;
        if (!expected.empty() && r.fingerprint == expected) ++counts.matching;
        if (!r.expected.empty() && r.fingerprint == r.expected) ++counts.as_listed;
    }
    return counts;
}
