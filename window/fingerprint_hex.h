// A fingerprint's text as the window reads it from the clipboard (UTF-16) and
// from a list file (bytes): 128 hex digits in either case, kept in lower case,
// as the fingerprint code writes it.
#ifndef QUILL_WINDOW_FINGERPRINT_HEX_H
#define QUILL_WINDOW_FINGERPRINT_HEX_H

#include "file_fingerprint.h"

#include <cstddef>
#include <string>
#include <string_view>

// The digits of a fingerprint text, without its NUL.
inline constexpr std::size_t fingerprint_digits = fingerprint_text_size - 1;

// True when `text` is exactly a fingerprint's digits; `out` then holds them
// in lower case. `out` is left alone otherwise.
template <typename Char>
bool fingerprint_in_lower_case(std::basic_string_view<Char> text, std::string& out) {
    if (text.size() != fingerprint_digits) return false;
    std::string lower(fingerprint_digits, '\0');
    for (std::size_t i = 0; i < fingerprint_digits; ++i) {
        const Char c = text[i];
        if ((c >= Char('0') && c <= Char('9')) || (c >= Char('a') && c <= Char('f')))
            lower[i] = static_cast<char>(c);
        else if (c >= Char('A') && c <= Char('F'))
            lower[i] = static_cast<char>(c - Char('A') + Char('a'));
        else
            return false;
    }
    out = std::move(lower);
    return true;
}

#endif
