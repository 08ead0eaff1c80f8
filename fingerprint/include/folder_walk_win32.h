// Windows: every file under a folder, for a program that fingerprints a
// folder's files one by one (the window). Names past MAX_PATH are reached:
// the walk goes through the folder's \\?\ form.
#ifndef QUILL_FINGERPRINT_FOLDER_WALK_WIN32_H
#define QUILL_FINGERPRINT_FOLDER_WALK_WIN32_H

#include <cstdint>
#include <string>

// A file found under the walked folder (or the walked path itself, when that
// is a file), or a folder under it (or the walked path itself) that could not
// be listed or found.
struct found_file {
    // From the walked folder, components joined by backslashes; empty for
    // the walked path itself.
    std::wstring relative_name;
    std::uint64_t size;
    // 0 for a file; for a folder that could not be listed, the system's
    // error (GetLastError).
    unsigned long list_error;
};

struct folder_walk {
    void* context;
    // Once for each file, and for each folder that could not be listed.
    // False stops the walk.
    bool (*found)(void* context, const found_file& file);
};

// Walks `path`: a file is found itself; a folder (or a drive, "D:\\") depth
// first, in each folder its files, then its folders, each in name order
// (ordinal, ignoring case). A folder under it that is a junction or a
// symbolic link is not entered, so no link can lead the walk round in a
// circle or out of the folder. A path that is not there is found with its
// error. False when the walk was stopped.
bool walk_path(const wchar_t* path, const folder_walk& walk);

#endif
