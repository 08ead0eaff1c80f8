// ASCII text as UTF-16 text, unit by unit, for the window's tests.
#ifndef QUILL_TESTS_WINDOW_WIDENED_H
#define QUILL_TESTS_WINDOW_WIDENED_H

#include <string>
#include <string_view>

inline std::u16string widened(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

#endif
