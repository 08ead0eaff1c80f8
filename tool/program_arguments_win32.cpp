#include "command_line.h"
#include "program_arguments.h"

#include <windows.h>

// The C runtime splits the command line for argv before the entry point runs;
// this keeps it from expanding "*" and "?" against the file system there.
extern "C" {
int _dowildcard = 0;
}

std::vector<std::string> program_arguments(int, char**) {
    return split_command_line(skip_program_name(GetCommandLineA()));
}
