// A file that keeps quillsum reading for a few seconds on this target, so
// that its progress line has time to show: sized by running quillsum, since
// the same program reads at very different speeds natively, under Wine, and
// where 32-bit code is emulated. And what that line looks like.
#ifndef QUILL_TESTS_TOOL_SUPPORT_LONG_FILE_H
#define QUILL_TESTS_TOOL_SUPPORT_LONG_FILE_H

#include "support/run_program.h"

#include <cstdint>
#include <string>

namespace tool_testing {

struct long_file {
    std::string path; // empty when no run finished
    std::uint64_t size = 0;
    tool_run run; // quillsum on it, standard output and error on pipes
    // What that run printed, when it printed one line and standard error
    // got nothing (a pipe must never get the progress line).
    std::string fingerprint;
};

// A file of zeros (sparse: it takes no disk) named `path`, grown until
// quillsum, run without a console or terminal, spends at least `seconds`
// more on it than on an empty file.
long_file make_long_file(const std::string& path, double seconds = 3.0);

// True when `row` is a whole progress line for a file of known size: bytes
// read, of the size, the share read, the speed.
bool is_progress_line(const std::string& row);

} // namespace tool_testing

#endif
