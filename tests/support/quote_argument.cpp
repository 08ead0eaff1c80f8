#include "support/run_program.h"

namespace tool_testing {

std::string quote_argument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    // A quote that closes a group must not follow a backslash (that pair is
    // a literal quote), so trailing backslashes go after the closing quote.
    std::size_t end = argument.size();
    while (end > 0 && argument[end - 1] == '\\')
        --end;
    std::string out = "\"";
    for (std::size_t i = 0; i < end; ++i) {
        if (argument[i] == '"')
            out += "\\\"";
        else
            out += argument[i];
    }
    out += '"';
    out.append(argument, end, std::string::npos);
    return out;
}

} // namespace tool_testing
