// Folders of full Windows paths, as the saved list needs them: the deepest
// folder that holds every row, and a row's name relative to a folder.
//
// A full path is a drive's (C:\a\b.txt), a share's (\\server\share\a.txt) or
// a long form (\\?\C:\a, \\?\UNC\server\share\a, \\?\Volume{...}\a; the
// same with \\.\ in front), with backslashes between its parts, as
// GetFullPathNameW and the shell give them. A long form and its plain form are the same place:
// \\?\C:\x is C:\x and \\?\UNC\s\sh\x is \\s\sh\x.
//
// Parts are compared ignoring ASCII case, as Windows compares names; other
// case differences (É and é) count as different names, which can only make a
// folder seem not to hold a path that it does, never the other way round.
#ifndef QUILL_WINDOW_WINDOWS_PATH_H
#define QUILL_WINDOW_WINDOWS_PATH_H

#include <span>
#include <string>
#include <string_view>

enum class common_folder_outcome {
    found,
    no_paths,
    two_roots,    // on two drives or shares: no folder holds them all
    not_full_path // a path that is not a full path (a.txt, \a.txt, C:a.txt)
};

struct common_folder {
    common_folder_outcome outcome;
    // When found: the folder in its plain form (no \\?\), spelt as in the
    // first path, ending in a backslash: C:\a\, \\server\share\, C:\.
    std::u16string folder;
};

// The deepest folder holding every one of `paths` (paths of files: a path's
// last part is never taken as a folder).
common_folder deepest_common_folder(std::span<const std::u16string_view> paths);

// True when `folder` (a full path, with or without its final backslash)
// holds `path` below it; `relative` then holds the rest of `path` as spelt
// there (b\c.txt). False, with `relative` left alone, when either is not a
// full path, they are on two roots, or the folder does not hold the path
// (the folder itself, C:\a\ in C:\a, is not held by it).
bool relative_to_folder(std::u16string_view folder, std::u16string_view path,
                        std::u16string& relative);

#endif
