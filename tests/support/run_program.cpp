#include "support/run_program.h"

#include <cstdio>
#include <cstdlib>

namespace tool_testing {

std::string program_from_environment() {
    const char* const program = std::getenv("QUILL_PROGRAM");
    if (program == nullptr || *program == '\0') {
        std::fputs("QUILL_PROGRAM is not set: name the program to run (CTest sets it)\n", stderr);
        return {};
    }
    return program;
}

} // namespace tool_testing
