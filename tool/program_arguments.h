// The tool's arguments, without the program's own name.
#ifndef QUILL_TOOL_PROGRAM_ARGUMENTS_H
#define QUILL_TOOL_PROGRAM_ARGUMENTS_H

#include <string>
#include <vector>

// POSIX: argv as the caller gave it. Windows: the process's command line
// split by split_command_line (argv, which the C runtime split by rules of its
// own, is not used).
std::vector<std::string> program_arguments(int argc, char** argv);

#endif
