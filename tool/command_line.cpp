#include "command_line.h"

namespace {

bool is_separator(char c) { return c == ' ' || c == '\t'; }

std::string_view skip_separators(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_separator(text[i]))
        ++i;
    return text.substr(i);
}

bool escaped_quote_at(std::string_view text, std::size_t i) {
    return text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"';
}

} // namespace

std::string_view skip_program_name(std::string_view command_line) {
    bool quoted = false;
    std::size_t i = 0;
    for (; i < command_line.size(); ++i) {
        if (command_line[i] == '"')
            quoted = !quoted;
        else if (!quoted && is_separator(command_line[i]))
            break;
    }
    return skip_separators(command_line.substr(i));
}

std::vector<std::string> split_command_line(std::string_view arguments) {
    std::vector<std::string> out;
    std::string current;
    // An argument exists once any of its characters or quotes has been seen,
    // so that "" gives an empty argument rather than none.
    bool in_argument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const char c = arguments[i];
        if (!quoted && is_separator(c)) {
            if (in_argument) out.push_back(current);
            current.clear();
            in_argument = false;
            continue;
        }
        in_argument = true;
        if (escaped_quote_at(arguments, i)) {
            current += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else {
            current += c;
        }
    }
    if (in_argument) out.push_back(current);
    return out;
}
