#include "progress_line.h"

// The fingerprint's "no size" is the progress text's.
static_assert(unknown_file_size == unknown_size);

namespace {

progress_line& line_of(void* context) { return *static_cast<progress_line*>(context); }

void reading_started(void* context, std::uint64_t size) {
    progress_line& line = line_of(context);
    line.size = size;
    line.schedule = start_progress_schedule(progress_clock_ms());
}

// Runs after every read: between lines it only reads the clock. The tool
// always reads to the end.
bool reading_advanced(void* context, std::uint64_t bytes_read) {
    progress_line& line = line_of(context);
    const std::uint64_t now = progress_clock_ms();
    if (!progress_due(line.schedule, now)) return true;
    char text[progress_text_capacity];
    const std::size_t length =
        format_progress(text, bytes_read, line.size, now - line.schedule.started_ms);
    line.shown = draw_progress(line.output, text, length, line.shown);
    return true;
}

} // namespace

const read_progress* start_progress_line(progress_line& line) {
    line = progress_line{};
    if (!open_progress_output(line.output)) return nullptr;
    line.hook = read_progress{&line, reading_started, reading_advanced, nullptr};
    return &line.hook;
}

void end_progress_line(progress_line& line) {
    erase_progress(line.output, line.shown);
    line.shown = 0;
}
