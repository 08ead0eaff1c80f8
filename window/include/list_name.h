// Whether a name read from a list file is a plain relative path inside the
// list's folder, which is the only kind the check window opens. A list may
// come from anyone: a name that would reach outside the folder, or that
// Windows would take as something other than the file it spells, is refused
// and never opened.
#ifndef QUILL_WINDOW_LIST_NAME_H
#define QUILL_WINDOW_LIST_NAME_H

#include <string_view>

// Why a name is refused; `none` for a name that is accepted.
enum class name_refusal {
    none,
    empty,                 // ""
    network_path,          // \\server\share\x
    device_namespace,      // \\?\C:\x, \\.\COM1
    rooted,                // \x
    drive,                 // C:\x, C:x
    empty_component,       // a\\b, a\ (two separators together, or one at the end)
    parent_folder,         // ..
    current_folder,        // .
    dots_and_spaces,       // ..., ". ."
    trailing_dot_or_space, // "a.", "a " (Windows drops them and opens another file)
    forbidden_character,   // < > " | ? * and the control characters 0 to 31
    stream,                // a:b (an alternate data stream)
    device_name,           // CON, nul.txt, "Con .log", COM1, LPT²
};

// The name's refusal, or name_refusal::none. Both `\` and `/` separate its
// components. The device names are compared ignoring ASCII case, as Windows
// does; they are ASCII apart from the superscript digits, which have no case.
// The first refusal found in this order is given: the forms of the name's
// start (empty, \\, \, drive), then each component in turn.
name_refusal check_list_name(std::u16string_view name);

// The refusal as the window says it, after the name: "names a parent folder".
std::u16string_view refusal_reason(name_refusal refusal);

#endif
