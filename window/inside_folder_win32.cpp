#include "inside_folder_win32.h"
#include "long_path_win32.h"
#include "windows_path.h"

#include <windows.h>

#include <vector>

namespace {

// Windows' UTF-16 text is the plain code's char16_t text.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

list_target failure(DWORD error) {
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return {missing ? target_place::missing : target_place::unreadable, error, {}};
}

// The final path of what `path` opens (links followed), or the error.
DWORD final_path_of(const wchar_t* path, std::u16string& out) {
    // Attributes only: no data is read, and any other open is left as it is.
    HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    constexpr DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    // Given too little room, it returns the room needed with the NUL.
    DWORD error = ERROR_SUCCESS;
    const DWORD room = GetFinalPathNameByHandleW(file, nullptr, 0, flags);
    std::u16string text(room, u'\0');
    const DWORD length =
        room == 0
            ? 0
            : GetFinalPathNameByHandleW(file, reinterpret_cast<wchar_t*>(text.data()), room, flags);
    if (length == 0 || length >= room) {
        error = length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
    } else {
        text.resize(length);
        out = std::move(text);
    }
    CloseHandle(file);
    return error;
}

} // namespace

list_target find_in_list_folder(std::u16string_view folder, std::u16string_view name) {
    // The folder's own final path: the links on the way to the folder are
    // where the user put the list, not where the list leads.
    const std::u16string folder_text(folder);
    std::vector<wchar_t> buffer(long_name_capacity);
    const wchar_t* folder_name = name_to_open(wide(folder_text), buffer.data());
    if (!folder_name) return failure(ERROR_FILENAME_EXCED_RANGE);
    std::u16string folder_final;
    if (const DWORD error = final_path_of(folder_name, folder_final)) return failure(error);

    // Below a \\?\ form, taken as it stands at any length, the name is read
    // as it would be anywhere else: a checked name has no . or .. parts, no
    // dots or blanks at a part's end and no forward slashes to be changed.
    std::u16string target = folder_final;
    if (!target.ends_with(u'\\')) target += u'\\';
    target += name;
    std::u16string target_final;
    if (const DWORD error = final_path_of(wide(target), target_final)) return failure(error);

    std::u16string relative;
    if (!relative_to_folder(folder_final, target_final, relative))
        return {target_place::outside, 0, {}};
    return {target_place::inside, 0, std::move(target_final)};
}
