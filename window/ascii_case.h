// Names compared as Windows compares them for the ASCII letters, a to z
// matching A to Z. Letters outside ASCII are compared as they are: the
// window's plain code carries no case table of its own.
#ifndef QUILL_WINDOW_ASCII_CASE_H
#define QUILL_WINDOW_ASCII_CASE_H

#include <string_view>

inline char16_t ascii_upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

inline bool same_ignoring_ascii_case(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    return true;
}

#endif
