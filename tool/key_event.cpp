#include "key_event.h"

namespace {

// Windows virtual key codes.
constexpr std::uint16_t vk_back = 0x08;
constexpr std::uint16_t vk_tab = 0x09;
constexpr std::uint16_t vk_clear = 0x0C;
constexpr std::uint16_t vk_return = 0x0D;
constexpr std::uint16_t vk_escape = 0x1B;
constexpr std::uint16_t vk_space = 0x20;
constexpr std::uint16_t vk_prior = 0x21; // Page Up; then Page Down, End, Home, the arrows
constexpr std::uint16_t vk_down = 0x28;
constexpr std::uint16_t vk_insert = 0x2D;
constexpr std::uint16_t vk_delete = 0x2E;
constexpr std::uint16_t vk_0 = 0x30;
constexpr std::uint16_t vk_9 = 0x39;
constexpr std::uint16_t vk_a = 0x41;
constexpr std::uint16_t vk_z = 0x5A;
constexpr std::uint16_t vk_numpad0 = 0x60; // then the digits and * + , - . /
constexpr std::uint16_t vk_divide = 0x6F;
constexpr std::uint16_t vk_f1 = 0x70;
constexpr std::uint16_t vk_f12 = 0x7B;
constexpr std::uint16_t vk_oem_1 = 0xBA; // ; = , - . / `
constexpr std::uint16_t vk_oem_3 = 0xC0;
constexpr std::uint16_t vk_oem_4 = 0xDB; // [ \ ] '
constexpr std::uint16_t vk_oem_7 = 0xDE;
constexpr std::uint16_t vk_oem_102 = 0xE2; // the extra key beside left Shift

bool in_range(std::uint16_t key, std::uint16_t first, std::uint16_t last) {
    return key >= first && key <= last;
}

bool is_cursor_or_editing_key(std::uint16_t key) {
    return in_range(key, vk_prior, vk_down) || key == vk_insert || key == vk_delete ||
           key == vk_clear;
}

bool is_keypad_key(std::uint16_t key) { return in_range(key, vk_numpad0, vk_divide); }

bool is_function_key(std::uint16_t key) { return in_range(key, vk_f1, vk_f12); }

bool is_typing_key(std::uint16_t key) {
    return in_range(key, vk_0, vk_9) || in_range(key, vk_a, vk_z) ||
           in_range(key, vk_oem_1, vk_oem_3) || in_range(key, vk_oem_4, vk_oem_7) ||
           key == vk_oem_102 || key == vk_back || key == vk_tab || key == vk_return ||
           key == vk_escape || key == vk_space;
}

bool ctrl_or_alt_held(std::uint32_t modifiers) {
    return (modifiers &
            (right_alt_pressed | left_alt_pressed | right_ctrl_pressed | left_ctrl_pressed)) != 0;
}

} // namespace

bool key_event_ends_wait(const key_event& event) {
    if (!event.key_down) return false;
    if (event.character != 0) return true;
    const std::uint16_t key = event.virtual_key;
    if (is_cursor_or_editing_key(key) || is_keypad_key(key) || is_function_key(key)) return true;
    return is_typing_key(key) && ctrl_or_alt_held(event.modifiers);
}
