// The tool's own splitting of a Windows command line, on both targets.
#include "command_line.h"
#include "tool_support/run_tool.h"

#include <gtest/gtest.h>

namespace {

using args = std::vector<std::string>;

struct split_case {
    const char* line;
    args expected;
};

} // namespace

TEST(CommandLine, SplitsByTheToolsRules) {
    const split_case cases[] = {
        {"", {}},
        {" \t ", {}},
        {"file.txt", {"file.txt"}},
        {"a b\tc", {"a", "b", "c"}},
        {"  a  \t b  ", {"a", "b"}},
        // Quotes group and are removed; a quoted stretch joins its neighbours.
        {"\"a file.txt\"", {"a file.txt"}},
        {"\"C:\\My Files\\a b.txt\" next", {"C:\\My Files\\a b.txt", "next"}},
        {"\"C:\\My Files\"\\x", {"C:\\My Files\\x"}},
        {"C:\\\"My Files\"", {"C:\"My", "Files"}},
        {"pre\"mid dle\"post", {"premid dlepost"}},
        {"\"a\"\"b\"", {"ab"}},
        {"\"tab\there\"", {"tab\there"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"\"unclosed rest of line", {"unclosed rest of line"}},
        // A backslash and a quote are a literal quote, inside or outside quotes.
        {"\\\"", {"\""}},
        {"say\\\"hi\\\"", {"say\"hi\""}},
        {"\"in \\\" side\"", {"in \" side"}},
        // Every other backslash is ordinary: two stay two.
        {"C:\\dir\\file", {"C:\\dir\\file"}},
        {"\\\\server\\share", {"\\\\server\\share"}},
        {"a\\\\b", {"a\\\\b"}},
        {"trailing\\", {"trailing\\"}},
        {"two\\\\\"x\"", {"two\\\"x"}},
        {"\"C:\\dir\\\" x", {"C:\\dir\" x"}},
        // No wildcard expansion.
        {"*", {"*"}},
        {"*.txt ?.bin", {"*.txt", "?.bin"}},
    };
    for (const split_case& c : cases)
        EXPECT_EQ(split_command_line(c.line), c.expected) << "[" << c.line << "]";
}

TEST(CommandLine, SkipsTheProgramsOwnName) {
    const std::pair<const char*, const char*> cases[] = {
        {"quillsum.exe a.txt", "a.txt"},
        {"quillsum.exe", ""},
        {"quillsum.exe \t  \"a b\" c", "\"a b\" c"},
        {"\"C:\\Program Files\\quill\\quillsum.exe\" a.txt", "a.txt"},
        // The name runs on to the next blank, even past its closing quote.
        {"\"C:\\Program Files\\quill\\quillsum.exe\"a.txt b", "b"},
        {"C:\\\"Program Files\"\\quillsum.exe a.txt", "a.txt"},
        {"C:\\dir\\quillsum.exe\t\"x\"", "\"x\""},
        {"", ""},
    };
    for (const auto& [line, rest] : cases)
        EXPECT_EQ(skip_program_name(line), rest) << "[" << line << "]";
}

TEST(CommandLine, QuotedArgumentsSplitBackUnchanged) {
    // The process tests write their command lines this way.
    const args originals = {"plain",      "with blank", "tab\tin",    "",    "q\"uote", "end\\",
                            "dir with\\", "a\\\"b",     "\\\\srv\\x", "* ?", "x\\ y"};
    for (const std::string& a : originals)
        EXPECT_EQ(split_command_line(tool_testing::quote_argument(a)), args{a})
            << "[" << a << "] written as [" << tool_testing::quote_argument(a) << "]";
    std::string line;
    for (const std::string& a : originals)
        line += tool_testing::quote_argument(a) + " ";
    EXPECT_EQ(split_command_line(line), originals);
}
