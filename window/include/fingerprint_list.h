// The Copy format, `<fingerprint> *<name>` and CRLF per file, which the
// clipboard gets and a saved list (*.quill) holds in UTF-8; and the reading
// of such a list, which reports every line it does not take.
#ifndef QUILL_WINDOW_FINGERPRINT_LIST_H
#define QUILL_WINDOW_FINGERPRINT_LIST_H

#include "list_name.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One line of the Copy format: `<fingerprint> *<name>\r\n`. `fingerprint` is
// the 128-character text the rows show.
std::u16string list_line(std::string_view fingerprint, std::u16string_view name);

// A file the list names. Lines are numbered from 1.
struct list_entry {
    std::size_t line;
    std::string fingerprint; // in lower case
    std::u16string name;     // relative to the list's folder, `/` made `\`
};

enum class list_problem_kind {
    malformed_line, // not `<128 hex digits> *<name>` (one blank before the `*`)
    not_utf8,       // bytes that are not UTF-8 text
    refused_name,   // a name check_list_name refuses: never opened
};

struct list_problem {
    std::size_t line;
    list_problem_kind kind;
    name_refusal refusal; // for refused_name; name_refusal::none otherwise
    std::u16string name;  // for refused_name, `/` made `\`; empty otherwise
};

struct fingerprint_list {
    std::vector<list_entry> entries;
    std::vector<list_problem> problems;
};

// Reads a list file's bytes. A UTF-8 byte-order mark at the start, a final
// line end and blank lines (empty, or only blanks and tabs) are taken
// silently; lines end in LF or CRLF. Every other line is an entry or a
// problem, in the file's order: nothing is skipped without a word.
fingerprint_list read_fingerprint_list(std::string_view bytes);

// What the window says after "line N": the refusal's reason for a refused
// name, the kind's text otherwise.
std::u16string_view list_problem_reason(const list_problem& problem);

#endif
