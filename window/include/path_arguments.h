// The window program's command line: paths, from Explorer ("%1" per file,
// or a whole selection from Send To) or from a user. A path cannot hold a
// double quote, so quotes only group and a backslash never escapes one:
// "D:\" is the drive D:\, which a backslash-escaping reading would turn into
// D:" and swallow the rest of the line.
#ifndef QUILL_WINDOW_PATH_ARGUMENTS_H
#define QUILL_WINDOW_PATH_ARGUMENTS_H

#include <string>
#include <string_view>
#include <vector>

// The arguments in `arguments` (the line after the program's name): blanks
// and tabs outside double quotes separate them; double quotes group and are
// removed, and a quoted stretch joins the text next to it ("C:\My "Files).
// "" is an empty argument.
std::vector<std::u16string> split_path_arguments(std::u16string_view arguments);

// The paths in the window program's whole command line (GetCommandLineW's):
// the program's name skipped as the C runtime skips it, the rest split by
// split_path_arguments. Empty arguments name no file and are left out here.
std::vector<std::u16string> paths_from_command_line(std::u16string_view command_line);

#endif
