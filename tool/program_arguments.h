// The tool's arguments, without the program's own name, as the platform's
// file functions take a name: UTF-16 on Windows, bytes elsewhere.
#ifndef QUILL_TOOL_PROGRAM_ARGUMENTS_H
#define QUILL_TOOL_PROGRAM_ARGUMENTS_H

#include <string>
#include <vector>

#ifdef _WIN32
using program_argument = std::wstring;
#else
using program_argument = std::string;
#endif

// POSIX: argv as the caller gave it. Windows: the process's UTF-16 command
// line split by split_command_line (argv, which the C runtime made from the
// line in the ANSI code page by rules of its own, is not used).
std::vector<program_argument> program_arguments(int argc, char** argv);

#endif
