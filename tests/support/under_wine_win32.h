// Whether a test runs under Wine, for what Wine does differently from
// Windows.
#ifndef QUILL_TESTS_UNDER_WINE_WIN32_H
#define QUILL_TESTS_UNDER_WINE_WIN32_H

#include <windows.h>

namespace testing_support {

// Wine's ntdll exports its version; Windows' does not.
inline bool under_wine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

} // namespace testing_support

#endif
