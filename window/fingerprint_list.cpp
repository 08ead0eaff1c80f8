/*
 * Writes the lines of the Copy format and reads a whole list file back into entries and problems.
 * The reader drops a byte-order mark, cuts the bytes into numbered lines and passes each line that
 * is not blank to read_line, which adds exactly one record to the list. The checks run in order:
 * UTF-8, then digits and mark, then the name; the first to fail decides the problem.
 */
#include "fingerprint_list.h"
#include "fingerprint_hex.h"
#include "utf8.h"

#include <algorithm>

namespace {

// Between the fingerprint and the name: exactly one blank and a star.
constexpr std::string_view name_mark = " *";
constexpr std::u16string_view line_end = u"\r\n";
constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

bool is_blank_line(std::string_view line) { return line.find_first_not_of(" \t") == line.npos; }

void read_line(std::string_view line, std::size_t number, fingerprint_list& list) {
    std::u16string text;
    if (!append_utf16(line, text)) {
        list.problems.push_back({number, list_problem_kind::not_utf8, name_refusal::none, {}});
        return;
    }
    std::string fingerprint;
    const std::u16string_view whole(text);
    // On a short line substr gives what there is: with 5 characters, digits has 5 and mark starts
    // at 5, the end, so neither call throws and the length check below refuses the line.
    const std::u16string_view digits = whole.substr(0, fingerprint_digits);
    const std::u16string_view mark = whole.substr(digits.size(), name_mark.size());
    if (!fingerprint_in_lower_case(digits, fingerprint) ||
        !std::equal(mark.begin(), mark.end(), name_mark.begin(), name_mark.end())) {
        list.problems.push_back(
            {number, list_problem_kind::malformed_line, name_refusal::none, {}});
        return;
    }
    // The name starts at 128 + 2 = 130, in range because digits and mark have both matched in
    // full. A line that ends at the star gives an empty name, which check_list_name refuses.
    std::u16string name(whole.substr(fingerprint_digits + name_mark.size()));
    std::replace(name.begin(), name.end(), u'/', u'\\');
    const name_refusal refusal = check_list_name(name);
    if (refusal != name_refusal::none)
        list.problems.push_back(
            {number, list_problem_kind::refused_name, refusal, std::move(name)});
    else
        list.entries.push_back({number, std::move(fingerprint), std::move(name)});
}

} // namespace

std::u16string list_line(std::string_view fingerprint, std::u16string_view name) {
    std::u16string line(fingerprint.begin(), fingerprint.end());
    line.append(name_mark.begin(), name_mark.end());
    line.append(name);
    line.append(line_end);
    return line;
}

fingerprint_list read_fingerprint_list(std::string_view bytes) {
    fingerprint_list list;
    if (bytes.starts_with(utf8_bom)) bytes.remove_prefix(utf8_bom.size());
    for (std::size_t number = 1; !bytes.empty(); ++number) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == bytes.npos ? bytes.size() : end + 1);
        // A CR goes only together with its LF; one at the very end of the bytes stays part of the
        // line.
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        if (!is_blank_line(line)) read_line(line, number, list);
    }
    return list;
}

std::u16string_view list_problem_reason(const list_problem& problem) {
    switch (problem.kind) {
    case list_problem_kind::malformed_line:
        return u"not of the form <fingerprint> *<name>";
    case list_problem_kind::not_utf8:
        return u"not UTF-8 text";
    case list_problem_kind::refused_name:
        break;
    }
    return refusal_reason(problem.refusal);
}
