// Splitting a Windows command line (one narrow string) into arguments. The C
// runtime's own splitting treats backslashes before quotes differently and may
// expand wildcards, so the tool splits the string itself with these rules:
// - blanks and tabs outside double quotes separate arguments;
// - double quotes group text and are removed; a quoted stretch joins any
//   unquoted text next to it into one argument, and "" alone is an empty one;
// - a backslash followed by a double quote is a literal double quote, inside
//   or outside quotes; every other backslash is an ordinary character;
// - "*" and "?" are ordinary characters.
#ifndef QUILL_TOOL_COMMAND_LINE_H
#define QUILL_TOOL_COMMAND_LINE_H

#include <string>
#include <string_view>
#include <vector>

// The text after the program's own name and the blanks and tabs that follow
// it. The name ends at the first blank or tab outside double quotes; its
// quotes only group (a path cannot hold a quote, so a backslash never
// escapes one there), which covers both `"C:\Program Files\q.exe" x` and
// `q.exe x`.
std::string_view skip_program_name(std::string_view command_line);

// The arguments in `arguments` (a command line without the program's name).
std::vector<std::string> split_command_line(std::string_view arguments);

#endif
