// Splitting a Windows command line into arguments, for one text type or the
// other: the process's UTF-16 command line (the tool's own) or narrow text.
// The C runtime's own splitting treats backslashes before quotes differently
// and may expand wildcards, so the tool splits the line itself with these
// rules:
// - blanks and tabs outside double quotes separate arguments;
// - double quotes group text and are removed; a quoted stretch joins any
//   unquoted text next to it into one argument, and "" alone is an empty one;
// - a backslash followed by a double quote is a literal double quote, inside
//   or outside quotes; every other backslash is an ordinary character;
// - "*" and "?" are ordinary characters.
// Only the ASCII blank, tab, quote and backslash take part: every other code
// unit (a fullwidth quotation mark, half of a surrogate pair) is ordinary.
//
// The program's own name is skipped by command_line/program_name.h, whose
// quotes only group (a path cannot hold a quote).
//
// Templates, so that a program carries only the text type it splits.
#ifndef QUILL_TOOL_COMMAND_LINE_H
#define QUILL_TOOL_COMMAND_LINE_H

#include "program_name.h"

#include <string>
#include <string_view>
#include <vector>

namespace command_line_detail {

template <typename Char> bool escaped_quote_at(std::basic_string_view<Char> text, std::size_t i) {
    return text[i] == Char('\\') && i + 1 < text.size() && text[i + 1] == Char('"');
}

} // namespace command_line_detail

// The arguments in `arguments` (a command line without the program's name).
template <typename Char>
std::vector<std::basic_string<Char>> split_command_line(std::basic_string_view<Char> arguments) {
    std::vector<std::basic_string<Char>> out;
    std::basic_string<Char> current;
    // An argument exists once any of its characters or quotes has been seen,
    // so that "" gives an empty argument rather than none.
    bool in_argument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const Char c = arguments[i];
        if (!quoted && command_line_detail::is_separator(c)) {
            if (in_argument) out.push_back(current);
            current.clear();
            in_argument = false;
            continue;
        }
        in_argument = true;
        if (command_line_detail::escaped_quote_at(arguments, i)) {
            current += Char('"');
            ++i;
        } else if (c == Char('"')) {
            quoted = !quoted;
        } else {
            current += c;
        }
    }
    if (in_argument) out.push_back(current);
    return out;
}

#endif
