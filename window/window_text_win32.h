// Text as the window shows it: conversions between the system's UTF-16 and
// the fingerprint's bytes, the system's own words for an error, and sizes.
#ifndef QUILL_WINDOW_WINDOW_TEXT_WIN32_H
#define QUILL_WINDOW_WINDOW_TEXT_WIN32_H

#include <cstdint>
#include <string>
#include <string_view>

// ASCII text (a fingerprint) as UTF-16.
std::wstring widened_ascii(std::string_view text);

// The system's message for an error code (FormatMessageW, the user's
// language), without its final full stop and line end; the code in
// hexadecimal when the system has no message for it.
std::wstring system_message(unsigned long error);

// A byte count with the user's digit grouping: "1,234,567".
std::wstring grouped_number(std::uint64_t number);

// "<count> <one>" or "<count> <many>": "1 file", "3 files".
std::wstring counted(std::uint64_t count, std::wstring_view one, std::wstring_view many);

// Whether a path names a fingerprint list by its extension (.quill, any
// case).
bool names_fingerprint_list(std::wstring_view path);

#endif
