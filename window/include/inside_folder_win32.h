// Windows: where a name of a list really leads. A name that check_list_name
// accepts stays inside the list's folder as text, but a junction or a
// symbolic link on its way may lead anywhere; the system's final path of
// what it opens says where it went.
#ifndef QUILL_WINDOW_INSIDE_FOLDER_WIN32_H
#define QUILL_WINDOW_INSIDE_FOLDER_WIN32_H

#include <string>
#include <string_view>

enum class target_place {
    inside,     // the final path is below the folder's final path
    outside,    // a link or junction led out of the folder (or to the folder itself)
    missing,    // ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND
    unreadable, // any other error of the system's
};

struct list_target {
    target_place place;
    // The system's error (GetLastError) when missing or unreadable, else 0.
    unsigned long error;
    // When inside: the final path (\\?\C:\..., as GetFinalPathNameByHandleW
    // gives it) to hash the file by, whatever its length.
    std::u16string final_path;
};

// Opens what `name` names in `folder` for its attributes only (read, write
// and delete sharing, so that no one else's open is disturbed; directories
// too) and compares its final path with the folder's. `folder` is a full
// path (windows_path.h), `name` one that check_list_name accepts, with
// backslashes, as read_fingerprint_list gives it. Nothing outside the folder
// is read: at most its attributes are opened, to learn that it is outside.
// Wine 8 gives no final path longer than MAX_PATH (ERROR_MORE_DATA): there
// such a name is unreadable.
list_target find_in_list_folder(std::u16string_view folder, std::u16string_view name);

#endif
