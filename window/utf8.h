// UTF-16 text to UTF-8 bytes and back, strictly (RFC 3629): what a list file
// holds is either a faithful UTF-8 form of a Windows name or not UTF-8 at all.
#ifndef QUILL_WINDOW_UTF8_H
#define QUILL_WINDOW_UTF8_H

#include <string>
#include <string_view>

// Appends the UTF-8 form of `text` to `out`. False, with `out` holding a part
// of it, when `text` holds an unpaired surrogate, which has no UTF-8 form
// (Windows names may hold one).
bool append_utf8(std::u16string_view text, std::string& out);

// Appends the UTF-16 form of `bytes` to `out`. False, with `out` holding a
// part of it, when `bytes` is not UTF-8: a stray or missing continuation
// byte, an overlong form, an encoded surrogate (CESU-8), a value past
// U+10FFFF, or a byte that never occurs (C0, C1, F5 to FF).
bool append_utf16(std::string_view bytes, std::u16string& out);

#endif
