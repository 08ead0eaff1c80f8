#include "command_line.h"
#include "program_arguments.h"

#include <windows.h>

// The C runtime splits the command line for argv before the entry point runs;
// this keeps it from expanding "*" and "?" against the file system there.
extern "C" {
int _dowildcard = 0;
}

// The UTF-16 line holds every name as typed; the narrow one would carry only
// what the ANSI code page can, with look-alikes in place of the rest.
std::vector<program_argument> program_arguments(int, char**) {
    return split_command_line(skip_program_name(std::wstring_view(GetCommandLineW())));
}
