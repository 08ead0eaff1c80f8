// Reading a Windows command line whose double quotes only group: a path
// cannot hold a quote, so a backslash never escapes one. A program's own
// name is read this way (as the C runtime reads it), and so are the paths
// the window program is given. Shared by the console tool and the window
// program, so that both skip their names alike.
//
// Only the ASCII blank, tab and quote take part: every other code unit is
// ordinary. Templates, so that a program carries only the text type it reads.
#ifndef QUILL_COMMAND_LINE_PROGRAM_NAME_H
#define QUILL_COMMAND_LINE_PROGRAM_NAME_H

#include <cstddef>
#include <string_view>

namespace command_line_detail {

template <typename Char> bool is_separator(Char c) { return c == Char(' ') || c == Char('\t'); }

template <typename Char>
std::basic_string_view<Char> skip_separators(std::basic_string_view<Char> text) {
    std::size_t i = 0;
    while (i < text.size() && is_separator(text[i]))
        ++i;
    return text.substr(i);
}

} // namespace command_line_detail

// Where the argument at the start of `text` ends: at the first blank or tab
// outside double quotes, or at the end of the text. An unclosed quote runs to
// the end.
template <typename Char> std::size_t grouped_argument_end(std::basic_string_view<Char> text) {
    bool quoted = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == Char('"'))
            quoted = !quoted;
        else if (!quoted && command_line_detail::is_separator(text[i]))
            break;
    }
    return i;
}

// The text after the program's own name and the blanks and tabs that follow
// it. The name ends at the first blank or tab outside double quotes, which
// covers both `"C:\Program Files\q.exe" x` and `q.exe x`.
template <typename Char>
std::basic_string_view<Char> skip_program_name(std::basic_string_view<Char> command_line) {
    return command_line_detail::skip_separators(
        command_line.substr(grouped_argument_end(command_line)));
}

#endif
