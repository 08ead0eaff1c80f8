// The clipboard's text as a fingerprint to compare the rows with.
#include "clipboard_fingerprint.h"
#include "widened.h"

#include <gtest/gtest.h>

namespace {

// 128 hex digits with every digit and letter in both cases.
const std::string mixed = [] {
    std::string text;
    while (text.size() < 128)
        text += "0123456789abcdefABCDEF";
    return text.substr(0, 128);
}();

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

TEST(ClipboardFingerprint, TakesOneFingerprintWithWhiteSpaceAround) {
    const std::string surroundings[][2] = {
        {"", ""}, {" ", ""}, {"", "\r\n"}, {"\r\n\t  ", " \t\r\n"}, {"\n\n", "\n"},
    };
    for (const auto& [before, after] : surroundings) {
        std::string out;
        EXPECT_TRUE(parse_fingerprint_text(widened(before + mixed + after), out))
            << "[" << before << "] [" << after << "]";
        EXPECT_EQ(out, lowered(mixed));
    }
}

TEST(ClipboardFingerprint, RefusesAnythingElse) {
    const std::string cases[] = {
        "",
        " \r\n",
        mixed.substr(0, 127),
        mixed + "0",
        mixed.substr(0, 64) + " " + mixed.substr(64), // white space inside
        mixed.substr(0, 127) + "g",                   // not hex
        lowered(mixed) + " *a.txt",                   // a Copy line, not a fingerprint
        "\v" + mixed,                                 // other white space
        mixed.substr(0, 64),                          // half of one
    };
    for (const std::string& text : cases) {
        std::string out = "untouched";
        EXPECT_FALSE(parse_fingerprint_text(widened(text), out)) << "[" << text << "]";
        EXPECT_EQ(out, "untouched");
    }
    // Characters outside ASCII that a code page's best fit would turn into
    // digits or blanks: a fullwidth digit, a no-break space.
    std::u16string fullwidth = widened(mixed);
    fullwidth[5] = u'\xFF11';
    std::string out;
    EXPECT_FALSE(parse_fingerprint_text(fullwidth, out));
    EXPECT_FALSE(parse_fingerprint_text(u"\xA0" + widened(mixed), out));
}
