/*
 * Words numbers, system errors and ASCII text for display, and recognises list files by their
 * extension.
 */
#include "window_text_win32.h"

#include <windows.h>

#include <cwchar>

// Widens char by char without decoding, so it is right only for bytes below 0x80.
std::wstring widened_ascii(std::string_view text) { return std::wstring(text.begin(), text.end()); }

std::wstring system_message(unsigned long error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
    // FormatMessageW allocated the buffer. After a failure it is still null, which LocalFree
    // accepts.
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    // Also reached when the message held nothing but the characters trimmed above.
    if (text.empty()) {
        wchar_t code[32];
        std::swprintf(code, 32, L"error 0x%08lX", error);
        text = code;
    }
    return text;
}

std::wstring grouped_number(std::uint64_t number) {
    const std::wstring digits = std::to_wstring(number);
    // The comma stays if the locale query fails.
    wchar_t separator[8] = L",";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8);
    std::wstring out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Separates wherever a multiple of three digits remains: 1234567 gets one before the 2 and
        // one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::wstring counted(std::uint64_t count, std::wstring_view one, std::wstring_view many) {
    return std::to_wstring(count) + L' ' + std::wstring(count == 1 ? one : many);
}

bool names_fingerprint_list(std::wstring_view path) {
    constexpr std::wstring_view extension = L".quill";
    // Strictly longer, so a bare ".quill" does not count, and the subtraction below stays within
    // the path.
    return path.size() > extension.size() &&
           CompareStringOrdinal(path.data() + path.size() - extension.size(),
                                static_cast<int>(extension.size()), extension.data(),
                                static_cast<int>(extension.size()), TRUE) == CSTR_EQUAL;
}
