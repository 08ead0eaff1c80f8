#include "progress.h"

#include <charconv>
#include <cstring>

namespace {

constexpr const char* binary_units[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
constexpr int largest_unit = 6;

// Writing into a line that always has room (progress_text_capacity).
struct line_writer {
    char* at;
    char* end;
};

void put(line_writer& out, const char* text) {
    const std::size_t n = std::strlen(text);
    std::memcpy(out.at, text, n);
    out.at += n;
}

void put_number(line_writer& out, std::uint64_t value) {
    out.at = std::to_chars(out.at, out.end, value).ptr;
}

// `bytes` in tenths of 1024^unit, rounded to nearest, without overflow: the
// remainder is under 2^60, so ten times it and a half unit still fit.
std::uint64_t tenths_of(std::uint64_t bytes, int unit) {
    const std::uint64_t size = std::uint64_t(1) << (10 * unit);
    return bytes / size * 10 + (bytes % size * 10 + size / 2) / size;
}

void put_amount(line_writer& out, std::uint64_t bytes) {
    if (bytes < 1024) {
        put_number(out, bytes);
        put(out, " B");
        return;
    }
    int unit = 1;
    while (unit < largest_unit && bytes >> (10 * (unit + 1)) != 0)
        ++unit;
    std::uint64_t tenths = tenths_of(bytes, unit);
    // 1023.95 KiB and up round to 1024.0: shown as 1.0 MiB instead.
    if (tenths >= 10240 && unit < largest_unit) tenths = tenths_of(bytes, ++unit);
    put_number(out, tenths / 10);
    put(out, ".");
    put_number(out, tenths % 10);
    put(out, " ");
    put(out, binary_units[unit]);
}

// Whole percent, rounded down; exact for every size below 2^64 / 100.
std::uint64_t percent_of(std::uint64_t part, std::uint64_t whole) {
    if (part <= UINT64_MAX / 100) return part * 100 / whole;
    return part / (whole / 100);
}

// Saturates rather than wraps: no stream is that fast, but no input can make
// the line lie.
std::uint64_t bytes_per_second(std::uint64_t bytes, std::uint64_t elapsed_ms) {
    if (elapsed_ms == 0) elapsed_ms = 1;
    const std::uint64_t whole_ms = bytes / elapsed_ms;
    if (whole_ms >= UINT64_MAX / 1000) return UINT64_MAX;
    return whole_ms * 1000 + bytes % elapsed_ms * 1000 / elapsed_ms;
}

} // namespace

progress_schedule start_progress_schedule(std::uint64_t now_ms, std::uint64_t delay_ms) {
    return progress_schedule{now_ms, now_ms + delay_ms};
}

bool progress_due(progress_schedule& schedule, std::uint64_t now_ms, std::uint64_t interval_ms) {
    if (now_ms < schedule.next_ms) return false;
    schedule.next_ms = now_ms + interval_ms;
    return true;
}

std::size_t format_progress(char (&line)[progress_text_capacity], std::uint64_t bytes_read,
                            std::uint64_t size, std::uint64_t elapsed_ms) {
    line_writer out{line, line + progress_text_capacity};
    put_amount(out, bytes_read);
    if (size != unknown_size && size != 0 && bytes_read <= size) {
        put(out, " of ");
        put_amount(out, size);
        put(out, "  ");
        put_number(out, percent_of(bytes_read, size));
        put(out, "%");
    }
    put(out, "  ");
    put_amount(out, bytes_per_second(bytes_read, elapsed_ms));
    put(out, "/s");
    return static_cast<std::size_t>(out.at - line);
}

std::size_t fit_progress(const char* line, std::size_t length, std::size_t room) {
    if (length <= room) return length;
    std::size_t fits = 0;
    for (std::size_t i = 0; i + 1 < length && i <= room; ++i)
        if (line[i] == ' ' && line[i + 1] == ' ') fits = i;
    return fits;
}
