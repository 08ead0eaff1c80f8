// Where the progress line is drawn: standard error, when it is a console
// (Windows) or a terminal (POSIX). One file per platform, chosen by the build.
// The line never moves the cursor's row and never scrolls: erased, it leaves
// the screen as it was, and the fingerprint line goes where it would have.
#ifndef QUILL_TOOL_PROGRESS_OUTPUT_H
#define QUILL_TOOL_PROGRESS_OUTPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct progress_output {
    std::intptr_t handle;
};

// True, with `output` set, when standard error is a console or a terminal.
bool open_progress_output(progress_output& output);

// Milliseconds of a monotonic clock, read after every 16 KiB read: cheap
// enough that the reads do not notice (no system call on either platform).
std::uint64_t progress_clock_ms();

// Draws `line` over the line drawn before (of which `shown` characters are on
// the screen), cut to the room there (fit_progress); returns how many
// characters are on the screen now.
std::size_t draw_progress(progress_output output, const char* line, std::size_t length,
                          std::size_t shown);

// Blanks the `shown` characters, with the cursor where it was before the
// first line was drawn.
void erase_progress(progress_output output, std::size_t shown);

#endif
