#include "program_arguments.h"

std::vector<program_argument> program_arguments(int argc, char** argv) {
    std::vector<program_argument> out;
    for (int i = 1; i < argc; ++i)
        out.emplace_back(argv[i]);
    return out;
}
