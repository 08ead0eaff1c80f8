// The progress line's decisions, apart from any console or terminal: when a
// line is due and what it says. Times are milliseconds of a monotonic clock.
//
// The line reads "1.2 GiB of 10.0 GiB  12%  850.3 MiB/s": the bytes read, the
// file's size and the share read (rounded down) when the size is known, then
// the average speed since the reading began. Without a size, or once more has
// been read than the size the file had when it was opened (it grew), it reads
// "1.2 GiB  850.3 MiB/s". Amounts under 1024 bytes are whole bytes ("512 B"),
// larger ones have one decimal in the largest binary unit (KiB, MiB, GiB, TiB,
// PiB, EiB) that keeps them under 1024.0.
#ifndef QUILL_TOOL_PROGRESS_H
#define QUILL_TOOL_PROGRESS_H

#include <cstddef>
#include <cstdint>

// The first line once the reading has run this long, so short work shows none.
inline constexpr std::uint64_t progress_delay_ms = 1000;
// Then a new line at most this often: a few a second.
inline constexpr std::uint64_t progress_interval_ms = 250;

// A stream with no size of its own (a pipe, a device).
inline constexpr std::uint64_t unknown_size = UINT64_MAX;

// Long enough for the longest line, "1023.9 KiB of 1023.9 KiB  100%  1023.9
// KiB/s" (44 characters).
inline constexpr std::size_t progress_text_capacity = 64;

struct progress_schedule {
    std::uint64_t started_ms;
    std::uint64_t next_ms; // when the next line is due
};

progress_schedule start_progress_schedule(std::uint64_t now_ms,
                                          std::uint64_t delay_ms = progress_delay_ms);

// True when a line is due at `now_ms`; the one after is then due no sooner
// than `interval_ms` later.
bool progress_due(progress_schedule& schedule, std::uint64_t now_ms,
                  std::uint64_t interval_ms = progress_interval_ms);

// Writes the line (no NUL, no line end) and returns its length. `elapsed_ms`
// is the time since the reading began; 0 counts as 1.
std::size_t format_progress(char (&line)[progress_text_capacity], std::uint64_t bytes_read,
                            std::uint64_t size, std::uint64_t elapsed_ms);

// The longest head of the line that fits in `room` columns and ends where a
// part ends (before the two blanks that separate the parts, so no number is
// ever cut); 0 when even the first part does not fit.
std::size_t fit_progress(const char* line, std::size_t length, std::size_t room);

#endif
