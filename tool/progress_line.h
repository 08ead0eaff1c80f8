// quillsum's progress line: while a long file is hashed, one line on standard
// error says how far it is (the text: progress.h), when standard error is a
// console or a terminal. It is erased before the fingerprint line is printed,
// and standard error gets nothing else, ever.
#ifndef QUILL_TOOL_PROGRESS_LINE_H
#define QUILL_TOOL_PROGRESS_LINE_H

#include "file_fingerprint.h"
#include "progress.h"
#include "progress_output.h"

#include <cstddef>
#include <cstdint>

// Lives in the caller's frame for the fingerprint call.
struct progress_line {
    progress_output output;
    read_progress hook;
    std::uint64_t size; // of the file being read, or unknown_size
    progress_schedule schedule;
    std::size_t shown; // characters of the line on the screen; 0 for none
};

// The hook to give the fingerprint, or null when standard error is neither a
// console nor a terminal (and then the reads carry no hook at all).
const read_progress* start_progress_line(progress_line& line);

// Erases the line when one is shown, leaving the screen as it was before.
void end_progress_line(progress_line& line);

#endif
