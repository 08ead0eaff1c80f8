#include "folder_walk_win32.h"
#include "long_path_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

struct entry {
    std::wstring name;
    std::uint64_t size;
    bool is_folder;
};

bool is_dot_or_dot_dot(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

bool before_by_name(const entry& a, const entry& b) {
    return CompareStringOrdinal(a.name.c_str(), static_cast<int>(a.name.size()), b.name.c_str(),
                                static_cast<int>(b.name.size()), TRUE) == CSTR_LESS_THAN;
}

// The folder's entries, or false with the system's error.
bool list_folder(const std::wstring& long_name, std::vector<entry>& entries, unsigned long& error) {
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW((long_name + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    do {
        if (is_dot_or_dot_dot(data.cFileName)) continue;
        const bool is_folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // A link to a folder is left alone, whatever it points at.
        if (is_folder && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) continue;
        const std::uint64_t size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        entries.push_back({data.cFileName, size, is_folder});
    } while (FindNextFileW(find, &data));
    error = GetLastError();
    FindClose(find);
    if (error == ERROR_NO_MORE_FILES) return true;
    entries.clear();
    return false;
}

std::wstring joined(const std::wstring& relative, const std::wstring& name) {
    return relative.empty() ? name : relative + L'\\' + name;
}

// Emits the folder's files in name order and hands back its folders, in
// name order, for the walk to enter.
bool visit(const std::wstring& long_root, const std::wstring& relative, const folder_walk& walk,
           std::vector<std::wstring>& subfolders) {
    std::vector<entry> entries;
    unsigned long error = 0;
    const std::wstring long_name = relative.empty() ? long_root : long_root + L'\\' + relative;
    if (!list_folder(long_name, entries, error))
        return walk.found(walk.context, {relative, 0, error});
    std::stable_sort(entries.begin(), entries.end(), before_by_name);
    for (const entry& e : entries) {
        if (e.is_folder)
            subfolders.push_back(joined(relative, e.name));
        else if (!walk.found(walk.context, {joined(relative, e.name), e.size, 0}))
            return false;
    }
    return true;
}

} // namespace

bool walk_path(const wchar_t* path, const folder_walk& walk) {
    std::vector<wchar_t> buffer(long_name_capacity);
    const wchar_t* long_name = long_form(path, buffer.data());
    if (!long_name) return walk.found(walk.context, {L"", 0, ERROR_FILENAME_EXCED_RANGE});
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(long_name, GetFileExInfoStandard, &data))
        return walk.found(walk.context, {L"", 0, GetLastError()});
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const std::uint64_t size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        return walk.found(walk.context, {L"", size, 0});
    }
    std::wstring root = long_name;
    // "D:\" and "D:\data\" alike: names are joined with one backslash.
    while (!root.empty() && root.back() == L'\\')
        root.pop_back();
    // Depth first with a stack of its own, not the thread's: a folder tree
    // may be thousands of folders deep within Windows' 32767 characters.
    std::vector<std::wstring> pending{L""};
    std::vector<std::wstring> subfolders;
    while (!pending.empty()) {
        const std::wstring relative = std::move(pending.back());
        pending.pop_back();
        subfolders.clear();
        if (!visit(root, relative, walk, subfolders)) return false;
        pending.insert(pending.end(), subfolders.rbegin(), subfolders.rend());
    }
    return true;
}
