/*
 * Turns a raw command line into the paths it names: the program name is skipped, the rest is cut
 * into arguments, and arguments left empty are dropped.
 */
#include "path_arguments.h"
#include "program_name.h"

std::vector<std::u16string> split_path_arguments(std::u16string_view arguments) {
    std::vector<std::u16string> out;
    for (arguments = command_line_detail::skip_separators(arguments); !arguments.empty();
         arguments = command_line_detail::skip_separators(arguments)) {
        const std::size_t end = grouped_argument_end(arguments);
        std::u16string argument(arguments.substr(0, end));
        // Quotes go only after the cut, as grouped_argument_end is given them: a piece `"a b"`
        // becomes `a b`.
        std::erase(argument, u'"');
        out.push_back(std::move(argument));
        arguments.remove_prefix(end);
    }
    return out;
}

std::vector<std::u16string> paths_from_command_line(std::u16string_view command_line) {
    std::vector<std::u16string> paths = split_path_arguments(skip_program_name(command_line));
    std::erase_if(paths, [](const std::u16string& path) { return path.empty(); });
    return paths;
}
