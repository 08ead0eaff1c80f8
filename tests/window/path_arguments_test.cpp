// The window program's command line: paths, whose quotes only group.
#include "path_arguments.h"

#include <gtest/gtest.h>

namespace {

using paths = std::vector<std::u16string>;

} // namespace

TEST(PathArguments, QuotesOnlyGroup) {
    const std::pair<std::u16string_view, paths> cases[] = {
        {u"", {}},
        {u" \t ", {}},
        {u"a.txt", {u"a.txt"}},
        {u"a b\tc", {u"a", u"b", u"c"}},
        {u"  a  \t b  ", {u"a", u"b"}},
        {u"\"C:\\My Files\\a b.txt\" next", {u"C:\\My Files\\a b.txt", u"next"}},
        // Explorer's "%1" for a drive or a folder ending in a backslash.
        {u"\"D:\\\"", {u"D:\\"}},
        {u"\"D:\\\" \"E:\\dir\\\"", {u"D:\\", u"E:\\dir\\"}},
        {u"\"C:\\dir\\\" x", {u"C:\\dir\\", u"x"}},
        {u"C:\\\"My Files\"\\x", {u"C:\\My Files\\x"}},
        {u"\\\\server\\share\\x", {u"\\\\server\\share\\x"}},
        {u"\"\\\\?\\C:\\long\"", {u"\\\\?\\C:\\long"}},
        {u"\"a\"\"b\"", {u"ab"}},
        {u"\"tab\there\"", {u"tab\there"}},
        {u"\"\"", {u""}},
        {u"a \"\" b", {u"a", u"", u"b"}},
        {u"\"unclosed rest of line", {u"unclosed rest of line"}},
        {u"*.txt ?", {u"*.txt", u"?"}},
        // Only the ASCII blank, tab and quote take part.
        {u"say\xFF02hi\xFF02 a\x3000"
         u"b",
         {u"say\xFF02hi\xFF02", u"a\x3000"
                                u"b"}},
        {u"\xD83D\xDE00.txt \"\xD83D\xDE00 x\"", {u"\xD83D\xDE00.txt", u"\xD83D\xDE00 x"}},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(split_path_arguments(line), expected);
}

TEST(PathArguments, TheProgramsNameAndEmptyArgumentsAreLeftOut) {
    const std::pair<std::u16string_view, paths> cases[] = {
        {u"\"C:\\Program Files\\quill\\quill.exe\" \"D:\\\"", {u"D:\\"}},
        {u"quill.exe a.txt \"\" b.txt", {u"a.txt", u"b.txt"}},
        {u"quill.exe \"\"", {}},
        {u"quill.exe", {}},
        {u"\"C:\\Program Files\\quill\\quill.exe\"a.txt b.txt", {u"b.txt"}},
        // No name at all before the blank, as the C runtime reads it.
        {u" a.txt", {u"a.txt"}},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(paths_from_command_line(line), expected);
}
