// Runs a built program (quillsum, or a caller of quillcore) as a process for
// tests: without a console or a controlling terminal (so a key wait ends at
// once), standard input from the null device, standard output and error
// captured. The program is named at run time by the environment variable
// QUILL_PROGRAM, which CTest sets (quill_add_test's PROGRAM).
#ifndef QUILL_TESTS_SUPPORT_RUN_PROGRAM_H
#define QUILL_TESTS_SUPPORT_RUN_PROGRAM_H

#include <string>
#include <vector>

namespace tool_testing {

struct tool_run {
    bool finished = false; // false: still running at the deadline, then ended
    int status = -1;
    std::string output; // standard output, byte for byte
    std::string errors; // standard error
};

// The program under test (QUILL_PROGRAM), as a path the test program can
// start; empty, with a message on standard error, when it is not set.
std::string tool_path();

// QUILL_PROGRAM as it is set; the platform files make it a path to start.
std::string program_from_environment();

// How the tool's output line ends: "\r\n" on Windows (text mode), "\n" elsewhere.
std::string line_end();

// Standard output goes to a pipe, or to the file `output_file` when given.
// On Windows the arguments are narrow text in the ANSI code page, as a
// program started with CreateProcessA hands them over.
tool_run run_tool(const std::vector<std::string>& arguments, const std::string& output_file = {});

// Arguments written in UTF-8, handed over whole: the same bytes (POSIX), or
// their UTF-16 form (Windows, CreateProcessW), whatever the code page.
tool_run run_tool_unicode(const std::vector<std::string>& arguments);

// Windows only: `path` with its forward slashes turned into backslashes.
std::string windows_path(std::string path);

// Windows only: the text after the program's name on the command line, as is.
tool_run run_tool_command_line(const std::string& tail);

// One argument as it must be written on the command line so
// that the tool's splitting gives it back unchanged.
std::string quote_argument(const std::string& argument);

} // namespace tool_testing

#endif
