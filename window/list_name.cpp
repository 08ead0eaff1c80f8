#include "list_name.h"
#include "ascii_case.h"

#include <array>

namespace {

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

// The characters Windows forbids in a name besides the separators and the
// colon, which have refusals of their own (Microsoft, "Naming Files, Paths,
// and Namespaces").
bool is_forbidden(char16_t c) {
    return c < 32 || c == u'<' || c == u'>' || c == u'"' || c == u'|' || c == u'?' || c == u'*';
}

// The reserved device names (Microsoft, "Naming Files, Paths, and
// Namespaces", and CreateFile's consoles).
constexpr std::u16string_view device_names[] = {u"CON", u"PRN",    u"AUX",
                                                u"NUL", u"CONIN$", u"CONOUT$"};
constexpr std::u16string_view numbered_devices[] = {u"COM", u"LPT"};
constexpr std::u16string_view device_numbers = u"123456789\u00B9\u00B2\u00B3";

// Windows takes a device name whatever extension follows it and whatever
// blanks end it: "nul.txt" and "Con .log" are the devices.
bool is_device_name(std::u16string_view component) {
    std::u16string_view base = component.substr(0, component.find(u'.'));
    while (!base.empty() && base.back() == u' ')
        base.remove_suffix(1);
    for (std::u16string_view device : device_names)
        if (same_ignoring_ascii_case(base, device)) return true;
    for (std::u16string_view prefix : numbered_devices)
        if (base.size() == prefix.size() + 1 &&
            same_ignoring_ascii_case(base.substr(0, prefix.size()), prefix) &&
            device_numbers.find(base.back()) != device_numbers.npos)
            return true;
    return false;
}

name_refusal check_component(std::u16string_view component) {
    if (component.empty()) return name_refusal::empty_component;
    if (component == u"..") return name_refusal::parent_folder;
    if (component == u".") return name_refusal::current_folder;
    if (component.find_first_not_of(u". ") == component.npos) return name_refusal::dots_and_spaces;
    for (char16_t c : component)
        if (is_forbidden(c)) return name_refusal::forbidden_character;
    if (component.find(u':') != component.npos) return name_refusal::stream;
    if (component.back() == u'.' || component.back() == u' ')
        return name_refusal::trailing_dot_or_space;
    if (is_device_name(component)) return name_refusal::device_name;
    return name_refusal::none;
}

// Indexed by name_refusal.
constexpr std::array<std::u16string_view, 14> reasons = {
    u"",
    u"is empty",
    u"names a network share",
    u"uses the \\\\?\\ or \\\\.\\ form",
    u"starts at the root of a drive",
    u"names a drive",
    u"has an empty part (two separators together, or one at the end)",
    u"names a parent folder",
    u"names the current folder (.)",
    u"has a part made only of dots and spaces",
    u"has a part ending in a dot or a space",
    u"holds a character Windows forbids in names",
    u"names an alternate data stream (:)",
    u"names a device (CON, NUL, COM1...)",
};
static_assert(reasons.size() == static_cast<std::size_t>(name_refusal::device_name) + 1);

} // namespace

name_refusal check_list_name(std::u16string_view name) {
    if (name.empty()) return name_refusal::empty;
    if (name.size() >= 2 && is_separator(name[0]) && is_separator(name[1])) {
        const bool device =
            name.size() >= 4 && (name[2] == u'?' || name[2] == u'.') && is_separator(name[3]);
        return device ? name_refusal::device_namespace : name_refusal::network_path;
    }
    if (is_separator(name[0])) return name_refusal::rooted;
    // Windows takes any character before a colon there as a drive.
    if (name.size() >= 2 && name[1] == u':') return name_refusal::drive;
    for (;;) {
        const std::size_t end = name.find_first_of(u"\\/");
        const name_refusal refusal = check_component(name.substr(0, end));
        if (refusal != name_refusal::none || end == name.npos) return refusal;
        name.remove_prefix(end + 1);
    }
}

std::u16string_view refusal_reason(name_refusal refusal) {
    return reasons[static_cast<std::size_t>(refusal)];
}
