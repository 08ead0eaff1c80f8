// Which names a list may hold: plain relative paths inside its folder, and
// each form that would reach elsewhere refused with its own reason.
#include "list_name.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct name_case {
    std::u16string_view name;
    name_refusal expected;
};

using enum name_refusal;

const name_case name_cases[] = {
    // Accepted: plain names, folders, names Windows allows that look odd.
    {u"a.txt", none},
    {u"sub\\dir\\a.txt", none},
    {u"sub/dir/a.txt", none},
    {u"a b.txt", none},
    {u" leading blank", none},
    {u".hidden", none},
    {u"..a", none},
    {u"a..b", none},
    {u"no extension", none},
    {u"\u03A9\u03BC\u03AD\u03B3\u03B1.txt", none},
    {u"\xD83D\xDE00.txt", none},
    {u"CONSOLE.txt", none}, // longer than a device name
    {u"COM10", none},
    {u"COM0", none},
    {u"LPT", none},
    {u"xnul", none},
    {u"nul_x.txt", none},
    {u"COM\u00B4", none}, // an accent, not a superscript digit
    {u"a\u0085b", none},  // a C1 control is allowed in names
    // The name's start.
    {u"", empty},
    {u"\\\\server\\share\\a.txt", network_path},
    {u"//server/share/a.txt", network_path},
    {u"\\\\?\\C:\\a.txt", device_namespace},
    {u"\\\\.\\COM1", device_namespace},
    {u"//?/C:/a.txt", device_namespace},
    {u"\\a.txt", rooted},
    {u"/a.txt", rooted},
    {u"C:\\a.txt", drive},
    {u"C:a.txt", drive},
    {u"c:", drive},
    {u"a:b", drive}, // Windows reads the letter before a colon there as a drive
    // Parts.
    {u"a\\\\b", empty_component},
    {u"a//b", empty_component},
    {u"a\\", empty_component},
    {u"..", parent_folder},
    {u"..\\a.txt", parent_folder},
    {u"a\\..\\..\\b", parent_folder},
    {u"a/../b", parent_folder},
    {u".", current_folder},
    {u".\\a.txt", current_folder},
    {u"a\\.\\b", current_folder},
    {u"...", dots_and_spaces},
    {u"a\\. .\\b", dots_and_spaces},
    {u" ", dots_and_spaces},
    {u"a.", trailing_dot_or_space},
    {u"a ", trailing_dot_or_space},
    {u"dir.\\a.txt", trailing_dot_or_space},
    {u"a.txt. . ", trailing_dot_or_space},
    {u"a<b", forbidden_character},
    {u"a>b", forbidden_character},
    {u"a\"b", forbidden_character},
    {u"a|b", forbidden_character},
    {u"a?b", forbidden_character},
    {u"*.txt", forbidden_character},
    {u"a\tb", forbidden_character},
    {u"a\rb", forbidden_character},
    {std::u16string_view(u"a\0b", 3), forbidden_character},
    {u"a\x1F", forbidden_character},
    {u"file.txt:secret", stream},
    {u"dir\\a:b", stream},
    {u"file.txt::$DATA", stream},
    // Devices, in any part, in any ASCII case, with an extension or blanks.
    {u"CON", device_name},
    {u"con", device_name},
    {u"PRN", device_name},
    {u"aux", device_name},
    {u"NuL", device_name},
    {u"nul.txt", device_name},
    {u"nul.tar.gz", device_name},
    {u"Con .log", device_name},
    {u"dir\\COM1", device_name},
    {u"com9.txt", device_name},
    {u"LPT1", device_name},
    {u"lpt9", device_name},
    {u"COM\u00B9", device_name},
    {u"com\u00B2.txt", device_name},
    {u"LPT\u00B3", device_name},
    {u"CONIN$", device_name},
    {u"conout$.txt", device_name},
    {u"nul\\a.txt", device_name},
};

} // namespace

TEST(ListName, AcceptsPlainNamesAndRefusesEachOtherForm) {
    for (const name_case& c : name_cases)
        EXPECT_EQ(check_list_name(c.name), c.expected)
            << testing::PrintToString(std::u16string(c.name));
}

TEST(ListName, EachRefusalHasAReasonOfItsOwn) {
    std::set<std::u16string_view> reasons;
    for (const name_case& c : name_cases) {
        if (c.expected == none) continue;
        EXPECT_FALSE(refusal_reason(c.expected).empty())
            << testing::PrintToString(std::u16string(c.name));
        reasons.insert(refusal_reason(c.expected));
    }
    // Every refusal appears in the table, each with its own text.
    EXPECT_EQ(reasons.size(), static_cast<std::size_t>(device_name));
    EXPECT_EQ(refusal_reason(parent_folder), u"names a parent folder");
}
