// "Save list...": the rows as a list file (*.quill) in the Copy format,
// UTF-8 without a byte-order mark, each name relative to the list's folder,
// so that the folder can be moved or copied with its list.
#ifndef QUILL_WINDOW_SAVED_LIST_H
#define QUILL_WINDOW_SAVED_LIST_H

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct saved_row {
    std::u16string_view path;     // the file's full path (windows_path.h)
    std::string_view fingerprint; // its 128 hex digits; empty when it has none
};

// The file's bytes and what became of the rows. Every row is either written
// or counted once among those left out, so that the window can say why.
struct saved_list {
    std::string bytes;
    std::size_t written = 0;
    std::size_t without_fingerprint = 0; // not read (yet), or could not be read
    std::size_t outside_folder = 0;      // the folder does not hold the row
    std::size_t refused_name = 0;        // a name the list reader would refuse (a:stream)
    std::size_t without_utf8 = 0;        // a name with an unpaired surrogate
};

// The list of `rows` to be saved in `folder` (a full path, windows_path.h).
// Every line written reads back through read_fingerprint_list as the same
// fingerprint and name.
saved_list format_saved_list(std::u16string_view folder, std::span<const saved_row> rows);

#endif
