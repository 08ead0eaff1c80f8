// "Save list...": the rows with a fingerprint written as a list file
// (*.quill) that the check window reads back, in a folder that holds every
// one of them.
#ifndef QUILL_WINDOW_SAVE_LIST_WIN32_H
#define QUILL_WINDOW_SAVE_LIST_WIN32_H

#include "rows_win32.h"
#include "saved_list.h"

#include <windows.h>

#include <string>
#include <vector>

struct save_outcome {
    bool saved = false;
    std::wstring why_not; // when not saved: why, as the window says it
    saved_list list;      // what became of the rows
};

// Writes the list of `rows` to `list_path` (a full path), its names relative
// to the list's folder. Refuses, writing nothing, when the folder does not
// hold every row that has a fingerprint. The file is written whole or not at
// all: a list that was there before is replaced only by a complete one.
save_outcome save_rows(const std::wstring& list_path, const std::vector<row>& rows);

// Asks where to save (offering the deepest folder that holds every row) and
// saves; returns what the window says of it. Refuses rows on two drives.
std::wstring save_rows_by_dialog(HWND owner, const std::vector<row>& rows);

#endif
