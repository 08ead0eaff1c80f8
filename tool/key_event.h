// Which console key events end the key wait. Kept apart from the console
// itself so the decision can be checked on every platform.
#ifndef QUILL_TOOL_KEY_EVENT_H
#define QUILL_TOOL_KEY_EVENT_H

#include <cstdint>

// One console key record, reduced to what the decision needs. The modifier
// bits and key codes carry the values of the Windows console, so the console
// code hands its records over unchanged.
struct key_event {
    bool key_down;
    std::uint16_t virtual_key;
    unsigned char character; // 0 when the key brings no character
    std::uint32_t modifiers;
};

inline constexpr std::uint32_t right_alt_pressed = 0x0001;
inline constexpr std::uint32_t left_alt_pressed = 0x0002;
inline constexpr std::uint32_t right_ctrl_pressed = 0x0004;
inline constexpr std::uint32_t left_ctrl_pressed = 0x0008;
inline constexpr std::uint32_t shift_pressed = 0x0010;
inline constexpr std::uint32_t num_lock_on = 0x0020;
inline constexpr std::uint32_t scroll_lock_on = 0x0040;
inline constexpr std::uint32_t caps_lock_on = 0x0080;
inline constexpr std::uint32_t enhanced_key = 0x0100;

// Key-down events end the wait when they bring a character, or when the key
// has a console key code in the current modifier state:
// - cursor and editing keys (arrows, Home, End, Page Up/Down, Insert,
//   Delete, the keypad's centre key) and F1 to F12, in every state;
// - the numeric keypad's digits and operators, in every state;
// - a typing key that brings no character (a dead key, or Ctrl+1 and the
//   like) only while Ctrl or Alt is held.
// Modifier and lock keys pressed alone, key releases and every other key
// (F13 and up, application, media and browser keys) do not.
bool key_event_ends_wait(const key_event& event);

#endif
