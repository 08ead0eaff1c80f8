// Which key events end the wait (console records) and where a key ends in a
// terminal's bytes, on both targets.
#include "key_event.h"
#include "terminal_key.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint32_t left_ctrl = left_ctrl_pressed;
constexpr std::uint32_t right_alt = right_alt_pressed;
constexpr std::uint32_t shift = shift_pressed;

struct key_case {
    const char* what;
    key_event event;
    bool ends;
};

} // namespace

TEST(KeyEvent, DecidesWhichKeysEndTheWait) {
    const key_case cases[] = {
        // Keys that bring a character, in any modifier state.
        {"a", {true, 'A', 'a', 0}, true},
        {"Shift+a", {true, 'A', 'A', shift}, true},
        {"Enter", {true, 0x0D, '\r', 0}, true},
        {"Esc", {true, 0x1B, 0x1B, 0}, true},
        {"Ctrl+C", {true, 'C', 3, left_ctrl}, true},
        {"Space", {true, 0x20, ' ', 0}, true},
        {"Tab", {true, 0x09, '\t', 0}, true},
        {"keypad 7 with Num Lock", {true, 0x67, '7', num_lock_on}, true},
        {"non-ASCII character", {true, 0xDE, 0xE4, 0}, true},
        // Cursor, editing, keypad and function keys have console key codes.
        {"Up", {true, 0x26, 0, enhanced_key}, true},
        {"Left on the keypad", {true, 0x25, 0, 0}, true},
        {"Ctrl+Right", {true, 0x27, 0, left_ctrl | enhanced_key}, true},
        {"Page Up", {true, 0x21, 0, enhanced_key}, true},
        {"Page Down", {true, 0x22, 0, enhanced_key}, true},
        {"Home", {true, 0x24, 0, enhanced_key}, true},
        {"End", {true, 0x23, 0, enhanced_key}, true},
        {"Insert", {true, 0x2D, 0, enhanced_key}, true},
        {"Delete", {true, 0x2E, 0, enhanced_key}, true},
        {"keypad 5 without Num Lock", {true, 0x0C, 0, 0}, true},
        {"Alt+keypad 6", {true, 0x66, 0, right_alt | num_lock_on}, true},
        {"F1", {true, 0x70, 0, 0}, true},
        {"Shift+F10", {true, 0x79, 0, shift}, true},
        {"F12", {true, 0x7B, 0, 0}, true},
        // Typing keys without a character: a code only with Ctrl or Alt.
        {"Ctrl+1", {true, '1', 0, left_ctrl}, true},
        {"Alt+x", {true, 'X', 0, right_alt}, true},
        {"Ctrl+Tab", {true, 0x09, 0, left_ctrl}, true},
        {"dead key alone", {true, 0xDD, 0, 0}, false},
        {"dead key with Shift", {true, 0xBA, 0, shift}, false},
        // Modifier and lock keys alone never end it.
        {"Shift", {true, 0x10, 0, shift}, false},
        {"left Shift", {true, 0xA0, 0, shift}, false},
        {"right Shift", {true, 0xA1, 0, shift}, false},
        {"Ctrl", {true, 0x11, 0, left_ctrl}, false},
        {"right Ctrl", {true, 0xA3, 0, right_ctrl_pressed | enhanced_key}, false},
        {"Alt", {true, 0x12, 0, left_alt_pressed}, false},
        {"AltGr", {true, 0x12, 0, left_ctrl | right_alt | enhanced_key}, false},
        {"Caps Lock", {true, 0x14, 0, caps_lock_on}, false},
        {"Num Lock", {true, 0x90, 0, num_lock_on}, false},
        {"Scroll Lock", {true, 0x91, 0, scroll_lock_on}, false},
        {"left Windows key", {true, 0x5B, 0, enhanced_key}, false},
        {"right Windows key", {true, 0x5C, 0, enhanced_key}, false},
        // Keys without a console key code.
        {"application key", {true, 0x5D, 0, enhanced_key}, false},
        {"F13", {true, 0x7C, 0, 0}, false},
        {"F24", {true, 0x87, 0, 0}, false},
        {"volume up", {true, 0xAF, 0, enhanced_key}, false},
        {"Ctrl+Shift alone", {true, 0x10, 0, shift | left_ctrl}, false},
        // Releases never end it, whatever they carry.
        {"a released", {false, 'A', 'a', 0}, false},
        {"Enter released", {false, 0x0D, '\r', 0}, false},
        {"Up released", {false, 0x26, 0, enhanced_key}, false},
    };
    for (const key_case& c : cases)
        EXPECT_EQ(key_event_ends_wait(c.event), c.ends) << c.what;
}

namespace {

struct bytes_case {
    const char* what;
    std::string bytes; // a whole key
};

bool complete(const std::string& b) {
    return terminal_key_complete(reinterpret_cast<const unsigned char*>(b.data()), b.size());
}

} // namespace

TEST(TerminalKey, FindsWhereOneKeyEnds) {
    const bytes_case cases[] = {
        {"letter", "a"},
        {"Ctrl+C", "\x03"},
        {"Enter", "\r"},
        {"DEL", "\x7f"},
        {"Up", "\x1b[A"},
        {"Up in application mode", "\x1bOA"},
        {"F1 in application mode", "\x1bOP"},
        {"Delete", "\x1b[3~"},
        {"F5", "\x1b[15~"},
        {"Ctrl+Right", "\x1b[1;5C"},
        {"Shift+F12", "\x1b[24;2~"},
        {"F1 on the Linux console", "\x1b[[A"},
        {"Alt+x", "\x1bx"},
        {"Alt+Esc", "\x1b\x1b"},
        {"two-byte UTF-8", "\xc3\xa4"},
        {"three-byte UTF-8", "\xe2\x82\xac"},
        {"four-byte UTF-8", "\xf0\x9f\x98\x80"},
        {"stray continuation byte", "\x80"},
    };
    for (const bytes_case& c : cases) {
        for (std::size_t n = 1; n < c.bytes.size(); ++n)
            EXPECT_FALSE(complete(c.bytes.substr(0, n))) << c.what << " after " << n;
        EXPECT_TRUE(complete(c.bytes)) << c.what;
    }
}

TEST(TerminalKey, EdgesOfASequence) {
    EXPECT_FALSE(complete("")) << "nothing read yet";
    EXPECT_FALSE(complete("\x1b")) << "a lone Esc may still be followed by more";
    // A UTF-8 character cut short by an ordinary byte ends there.
    EXPECT_TRUE(complete("\xe2"
                         "a"));
    // An endless sequence is cut off, so the reader never waits for more.
    std::string endless = "\x1b[";
    endless.append(terminal_key_longest - 3, '1');
    EXPECT_FALSE(complete(endless));
    endless += '1';
    EXPECT_TRUE(complete(endless));
}
