#include "long_path_win32.h"

#include <windows.h>

#include <cwchar>

namespace {

// \\?\ (taken as it stands) and \\.\ (a device): already names to open.
bool is_device_form(const wchar_t* name) {
    return name[0] == L'\\' && name[1] == L'\\' && (name[2] == L'?' || name[2] == L'.') &&
           name[3] == L'\\';
}

bool is_drive_form(const wchar_t* full) { return full[0] != L'\0' && full[1] == L':'; }

bool is_unc_form(const wchar_t* full) {
    return full[0] == L'\\' && full[1] == L'\\' && !is_device_form(full);
}

// The full form is written this far into the buffer, which leaves room for
// the longest prefix, \\?\UNC\, less the UNC name's own two backslashes.
constexpr std::size_t prefix_room = 6;

// Copies `prefix` into the characters just before `at`; returns its start.
wchar_t* put_before(wchar_t* at, const wchar_t* prefix) {
    const std::size_t length = std::wcslen(prefix);
    std::wmemcpy(at - length, prefix, length);
    return at - length;
}

} // namespace

bool opens_as_given(const wchar_t* name) {
    if (is_device_form(name)) return true;
    // Given no buffer, GetFullPathNameW returns the full form's size with its
    // NUL (0 when there is none; the open then fails by itself).
    return std::wcslen(name) < MAX_PATH && GetFullPathNameW(name, 0, nullptr, nullptr) <= MAX_PATH;
}

const wchar_t* name_to_open(const wchar_t* name, wchar_t* buffer) {
    return opens_as_given(name) ? name : long_form(name, buffer);
}

const wchar_t* long_form(const wchar_t* name, wchar_t* buffer) {
    if (is_device_form(name)) return name;
    wchar_t* full = buffer + prefix_room;
    const DWORD room = long_name_capacity - prefix_room;
    const DWORD length = GetFullPathNameW(name, room, full, nullptr);
    if (length == 0 || length >= room) return nullptr;
    if (is_drive_form(full)) return put_before(full, L"\\\\?\\");
    // \\server\share\... : the prefix takes the place of the first backslash.
    if (is_unc_form(full)) return put_before(full + 1, L"\\\\?\\UNC");
    // A device's full form (\\.\COM1) is already a name to open.
    return full;
}
