// The tool's own splitting of a Windows command line, on every target, for
// narrow text and for wide text (UTF-16 on Windows) alike.
#include "command_line.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

namespace {

using args = std::vector<std::string>;
using wide_args = std::vector<std::wstring>;

struct split_case {
    std::string_view line;
    args expected;
};

// ASCII text as wide text, character by character.
std::wstring widened(std::string_view text) { return std::wstring(text.begin(), text.end()); }

wide_args widened(const args& narrow) {
    wide_args out;
    for (const std::string& a : narrow)
        out.push_back(widened(a));
    return out;
}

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
    for (const split_case& c : cases) {
        EXPECT_EQ(split_command_line(c.line), c.expected) << "[" << c.line << "]";
        EXPECT_EQ(split_command_line(std::wstring_view(widened(c.line))), widened(c.expected))
            << "wide [" << c.line << "]";
    }
}

TEST(CommandLine, OnlyAsciiBlanksQuotesAndBackslashesTakePartInWideText) {
    // What a code page's best fit would turn into a quote, a backslash or a
    // blank stays itself here; a surrogate pair passes through whole.
    const std::pair<std::wstring_view, wide_args> cases[] = {
        {L"say\xFF02hi\xFF02.txt", {L"say\xFF02hi\xFF02.txt"}},
        {L"\"a \xFF02 b\" c", {L"a \xFF02 b", L"c"}},
        {L"dir\xFF3C\"x\"", {L"dir\xFF3Cx"}},
        {L"a\x3000"
         L"b\xA0"
         L"c",
         {L"a\x3000"
          L"b\xA0"
          L"c"}}, // other spaces
        {L"\xD83D\xDE00.txt \"\xD83D\xDE00 x\"", {L"\xD83D\xDE00.txt", L"\xD83D\xDE00 x"}},
        {L"\x03A9\x03BC\x03AD\x03B3\x03B1.txt", {L"\x03A9\x03BC\x03AD\x03B3\x03B1.txt"}},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(split_command_line(line), expected);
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
    for (const auto& [line, rest] : cases) {
        EXPECT_EQ(skip_program_name(std::string_view(line)), rest) << "[" << line << "]";
        EXPECT_EQ(skip_program_name(std::wstring_view(widened(line))), widened(rest))
            << "wide [" << line << "]";
    }
}

TEST(CommandLine, QuotedArgumentsSplitBackUnchanged) {
    // The process tests write their command lines this way.
    const args originals = {"plain",      "with blank", "tab\tin",    "",    "q\"uote", "end\\",
                            "dir with\\", "a\\\"b",     "\\\\srv\\x", "* ?", "x\\ y"};
    for (const std::string& a : originals)
        EXPECT_EQ(split_command_line(std::string_view(tool_testing::quote_argument(a))), args{a})
            << "[" << a << "] written as [" << tool_testing::quote_argument(a) << "]";
    std::string line;
    for (const std::string& a : originals)
        line += tool_testing::quote_argument(a) + " ";
    EXPECT_EQ(split_command_line(std::string_view(line)), originals);
}
