// The Copy format's line and the reading of list files: every line an entry,
// a blank line, or a problem with its number.
#include "fingerprint_list.h"
#include "widened.h"

#include <gtest/gtest.h>

namespace {

const std::string a_digits(128, 'a');
const std::string b_digits = std::string(64, '0') + std::string(64, 'f');
const std::string b_upper = std::string(64, '0') + std::string(64, 'F');
const std::string c_digits = [] {
    std::string text;
    while (text.size() < 128)
        text += "0123456789abcdef";
    return text;
}();

struct entry_view {
    std::size_t line;
    std::string fingerprint;
    std::u16string name;
    bool operator==(const entry_view&) const = default;
};

std::vector<entry_view> entries_of(const fingerprint_list& list) {
    std::vector<entry_view> out;
    for (const list_entry& e : list.entries)
        out.push_back({e.line, e.fingerprint, e.name});
    return out;
}

struct problem_view {
    std::size_t line;
    list_problem_kind kind;
    name_refusal refusal;
    std::u16string name;
    bool operator==(const problem_view&) const = default;
};

std::vector<problem_view> problems_of(const fingerprint_list& list) {
    std::vector<problem_view> out;
    for (const list_problem& p : list.problems)
        out.push_back({p.line, p.kind, p.refusal, p.name});
    return out;
}

void PrintTo(const entry_view& e, std::ostream* os) {
    *os << "{line " << e.line << ", " << e.fingerprint.substr(0, 8) << "..., "
        << testing::PrintToString(e.name) << "}";
}

void PrintTo(const problem_view& p, std::ostream* os) {
    *os << "{line " << p.line << ", kind " << static_cast<int>(p.kind) << ", refusal "
        << static_cast<int>(p.refusal) << ", " << testing::PrintToString(p.name) << "}";
}

using enum list_problem_kind;

} // namespace

TEST(FingerprintList, CopyLineIsFingerprintBlankStarNameCrlf) {
    EXPECT_EQ(list_line(a_digits, u"sub\\a b \x03A9.txt"),
              widened(a_digits) + u" *sub\\a b \x03A9.txt\r\n");
}

TEST(FingerprintList, ReadsEntriesAndReportsEveryOtherLineByNumber) {
    const std::string lines[] = {
        "\xEF\xBB\xBF" + a_digits + " *a.txt\r\n", // 1
        "\r\n",                                    // 2: blank
        "  \t\n",                                  // 3: blank
        b_upper + " *sub/b.txt\n",                 // 4: upper-case digits, a slash
        a_digits + "  a.txt\n",                    // 5: no star
        a_digits + " *..\\secret\r\n",             // 6: refused
        "not a line\n",                            // 7
        a_digits + " *\xC3(\n",                    // 8: not UTF-8
        "\n",                                      // 9: blank
        c_digits + " * \xCE\xA9 x.txt",            // 10: no final line end
    };
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line;
    const fingerprint_list list = read_fingerprint_list(bytes);
    EXPECT_EQ(entries_of(list), (std::vector<entry_view>{
                                    {1, a_digits, u"a.txt"},
                                    {4, b_digits, u"sub\\b.txt"},
                                    {10, c_digits, u" \x03A9 x.txt"},
                                }));
    EXPECT_EQ(problems_of(list), (std::vector<problem_view>{
                                     {5, malformed_line, name_refusal::none, u""},
                                     {6, refused_name, name_refusal::parent_folder, u"..\\secret"},
                                     {7, malformed_line, name_refusal::none, u""},
                                     {8, not_utf8, name_refusal::none, u""},
                                 }));
}

TEST(FingerprintList, LineEndsByteOrderMarkAndEmptyFiles) {
    const std::pair<std::string, std::vector<entry_view>> cases[] = {
        {"", {}},
        {"\xEF\xBB\xBF", {}},
        {"\n", {}},
        {"\r\n\r\n \t\r\n", {}},
        {a_digits + " *a", {{1, a_digits, u"a"}}},
        {a_digits + " *a\n", {{1, a_digits, u"a"}}},
        {a_digits + " *a\r\n", {{1, a_digits, u"a"}}},
        {"\n\n" + a_digits + " *a\n\n", {{3, a_digits, u"a"}}},
        {a_digits + " *a\n" + b_digits + " *b\r\n" + c_digits + " *c",
         {{1, a_digits, u"a"}, {2, b_digits, u"b"}, {3, c_digits, u"c"}}},
    };
    for (const auto& [bytes, expected] : cases) {
        const fingerprint_list list = read_fingerprint_list(bytes);
        EXPECT_EQ(entries_of(list), expected) << testing::PrintToString(bytes);
        EXPECT_TRUE(list.problems.empty()) << testing::PrintToString(bytes);
    }
}

TEST(FingerprintList, EachMalformedLineIsAProblem) {
    const std::string lines[] = {
        a_digits, // no name at all
        a_digits + " ",
        a_digits + "*a.txt",                       // no blank
        a_digits + "  *a.txt",                     // two blanks
        a_digits + "\t*a.txt",                     // a tab
        a_digits + " a.txt",                       // no star
        " " + a_digits + " *a.txt",                // a blank in front
        a_digits.substr(1) + " *a.txt",            // 127 digits
        a_digits + "a *a.txt",                     // 129 digits
        std::string(127, 'a') + "g *a.txt",        // not hex
        std::string(127, 'a') + "\xEF\xBC\x91 *a", // a fullwidth digit
        "*a.txt",
        "\xEF\xBB\xBF" + a_digits + " *a.txt", // a byte-order mark after the start
    };
    for (const std::string& line : lines) {
        const fingerprint_list list = read_fingerprint_list(a_digits + " *first\n" + line + "\n");
        EXPECT_EQ(entries_of(list), (std::vector<entry_view>{{1, a_digits, u"first"}}))
            << testing::PrintToString(line);
        EXPECT_EQ(problems_of(list),
                  (std::vector<problem_view>{{2, malformed_line, name_refusal::none, u""}}))
            << testing::PrintToString(line);
    }
}

TEST(FingerprintList, NamesAreStrictUtf8) {
    const std::pair<std::string, std::u16string> valid[] = {
        {"\x7F", u"\x7F"},
        {"\xC2\x80", u"\x80"},
        {"\xDF\xBF", u"\x7FF"},
        {"\xE0\xA0\x80", u"\x800"},
        {"\xED\x9F\xBF", u"\xD7FF"},
        {"\xEE\x80\x80", u"\xE000"},
        {"\xEF\xBF\xBF", u"\xFFFF"},
        {"\xF0\x90\x80\x80", u"\xD800\xDC00"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    };
    for (const auto& [bytes, name] : valid) {
        const fingerprint_list list = read_fingerprint_list(a_digits + " *n" + bytes);
        EXPECT_EQ(entries_of(list), (std::vector<entry_view>{{1, a_digits, u"n" + name}}))
            << testing::PrintToString(bytes);
        EXPECT_TRUE(list.problems.empty()) << testing::PrintToString(bytes);
    }
    const std::string invalid[] = {
        "\x80", // a continuation byte alone
        "\xBF",
        "\xC0\xAF",                 // overlong /
        "\xC1\xBF",                 // overlong
        "\xE0\x80\xAF",             // overlong /
        "\xE0\x9F\xBF",             // overlong
        "\xF0\x8F\xBF\xBF",         // overlong
        "\xED\xA0\x80",             // the surrogate D800
        "\xED\xBF\xBF",             // the surrogate DFFF
        "\xED\xA0\xBD\xED\xB8\x80", // a surrogate pair encoded one by one (CESU-8)
        "\xF4\x90\x80\x80",         // past U+10FFFF
        "\xF5\x80\x80\x80",
        "\xFE",
        "\xFF",
        "\xC3", // cut off at the line's end
        "\xE2\x82",
        "\xF0\x9F\x98",
        "\xC3(", // a missing continuation byte
        "\xE2\x28\xA1",
        "\xF0\x9F\x98(",
    };
    for (const std::string& bytes : invalid) {
        const fingerprint_list list =
            read_fingerprint_list(a_digits + " *n" + bytes + "\n" + a_digits + " *next");
        EXPECT_EQ(entries_of(list), (std::vector<entry_view>{{2, a_digits, u"next"}}))
            << testing::PrintToString(bytes);
        EXPECT_EQ(problems_of(list),
                  (std::vector<problem_view>{{1, not_utf8, name_refusal::none, u""}}))
            << testing::PrintToString(bytes);
    }
}

TEST(FingerprintList, RefusedNamesCarryTheirReason) {
    // A CR is a line end only before an LF: elsewhere it is in the name.
    const fingerprint_list list = read_fingerprint_list(
        a_digits + " *C:/x\n" + a_digits + " *\n" + a_digits + " *a\rb\r\n" + a_digits + " *c\r");
    EXPECT_EQ(problems_of(list), (std::vector<problem_view>{
                                     {1, refused_name, name_refusal::drive, u"C:\\x"},
                                     {2, refused_name, name_refusal::empty, u""},
                                     {3, refused_name, name_refusal::forbidden_character, u"a\rb"},
                                     {4, refused_name, name_refusal::forbidden_character, u"c\r"},
                                 }));
    EXPECT_EQ(list_problem_reason(list.problems[0]), refusal_reason(name_refusal::drive));
    const std::u16string_view malformed = list_problem_reason({1, malformed_line, {}, {}});
    const std::u16string_view not_text = list_problem_reason({1, not_utf8, {}, {}});
    EXPECT_FALSE(malformed.empty());
    EXPECT_FALSE(not_text.empty());
    EXPECT_NE(malformed, not_text);
}
