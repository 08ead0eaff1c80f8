// Windows refuses a name whose full form runs to MAX_PATH (260) characters or
// more, unless the program is given it in the \\?\ form, which Windows takes
// exactly as it stands: so the name must already be absolute and normalised.
// This turns a name into the one to open.
#ifndef QUILL_FINGERPRINT_LONG_PATH_WIN32_H
#define QUILL_FINGERPRINT_LONG_PATH_WIN32_H

#include <cstddef>

// Room for the longest name to open and its NUL: Windows' own limit is 32767
// characters.
inline constexpr std::size_t long_name_capacity = 32768;

// True when `name` opens as it stands: it is already a \\?\ or \\.\ name, or
// both it and its full form are shorter than MAX_PATH characters.
bool opens_as_given(const wchar_t* name);

// `name` in the \\?\ form whatever its length: its full form as Windows makes
// it (GetFullPathNameW: absolute, "." and ".." resolved, forward slashes made
// backslashes) with the prefix \\?\ in front (\\?\C:\..., or
// \\?\UNC\server\share\... for a UNC name), written into `buffer`, which holds
// long_name_capacity characters; a name already in the \\?\ or \\.\ form as it
// stands. Null when the full form cannot be made or does not fit. A folder
// walk starts from it, so that every name under the folder opens, however
// deep.
const wchar_t* long_form(const wchar_t* name, wchar_t* buffer);

// The name to open `name` by. `name` itself when it opens as it stands;
// otherwise its long_form. Null when that cannot be made: a name too long for
// Windows.
const wchar_t* name_to_open(const wchar_t* name, wchar_t* buffer);

#endif
