/*
 * Builds a list's bytes from rows, testing each for a fingerprint, a path below the folder, an
 * accepted name and a UTF-8 form, in that order.
 */
#include "saved_list.h"
#include "fingerprint_hex.h"
#include "fingerprint_list.h"
#include "list_name.h"
#include "utf8.h"
#include "windows_path.h"

saved_list format_saved_list(std::u16string_view folder, std::span<const saved_row> rows) {
    saved_list list;
    for (const saved_row& row : rows) {
        std::string fingerprint;
        std::u16string name;
        if (!fingerprint_in_lower_case(row.fingerprint, fingerprint)) {
            // A row counts only under the first test it fails, so `written` and the four refusal
            // counts add up to the number of rows.
            ++list.without_fingerprint;
        } else if (!relative_to_folder(folder, row.path, name)) {
            ++list.outside_folder;
        } else if (check_list_name(name) != name_refusal::none) {
            ++list.refused_name;
        } else {
            // A line is appended whole or not at all.
            std::string line;
            if (append_utf8(list_line(fingerprint, name), line)) {
                list.bytes += line;
                ++list.written;
            } else {
                ++list.without_utf8;
            }
        }
    }
    return list;
}
