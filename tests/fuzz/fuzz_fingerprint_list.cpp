// The list reader on any bytes: no crash; every line an entry, a blank line
// or a problem, once; every name it accepts, resolved part by part as Windows
// resolves a path, stays inside the list's folder and opens the file it
// spells; and the entries saved in the Copy format read back the same.
#include "fingerprint_list.h"
#include "saved_list.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// For each line of the file, whether it is blank: the bytes cut at each LF,
// a CR just before an LF and a UTF-8 byte-order mark at the start taken off,
// and no line after a final LF.
std::vector<bool> blank_lines(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes = bytes.substr(3);
    std::vector<bool> blank;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            blank.push_back(line.find_first_not_of(" \t") == std::string::npos);
            line.clear();
        } else {
            line += bytes[i];
        }
    }
    if (!line.empty()) blank.push_back(line.find_first_not_of(" \t") == std::string::npos);
    return blank;
}

std::u16string upper_ascii(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    return out;
}

// Every device name Windows reserves, written out (Microsoft, "Naming Files,
// Paths, and Namespaces"; CreateFile's consoles).
const std::set<std::u16string> devices = [] {
    std::set<std::u16string> names = {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"};
    for (const char16_t* prefix : {u"COM", u"LPT"})
        for (char16_t n : u"123456789\u00B9\u00B2\u00B3")
            if (n != 0) names.insert(prefix + std::u16string(1, n));
    return names;
}();

// Windows' reading of one part: a device whatever follows a dot and
// whatever blanks end the base name.
bool is_device(std::u16string_view part) {
    std::u16string base = upper_ascii(part.substr(0, part.find(u'.')));
    while (!base.empty() && base.back() == u' ')
        base.pop_back();
    return devices.count(base) != 0;
}

// The name resolved from the folder as Windows resolves a relative path:
// separators \ and /, empty parts and "." dropped, ".." one up, a part's
// trailing dots and blanks dropped. It must never rise above the folder,
// must end below it, and must resolve to exactly the parts it spells, none of
// them a device, a stream or holding a character no name may hold.
bool stays_inside(std::u16string_view name) {
    if (name.empty() || name[0] == u'\\' || name[0] == u'/') return false; // a root or a share
    if (name.find(u':') != name.npos) return false;                        // a drive or a stream
    std::vector<std::u16string> written, resolved;
    std::u16string part;
    const auto end_part = [&] {
        written.push_back(part);
        std::u16string kept = part;
        while (!kept.empty() && (kept.back() == u'.' || kept.back() == u' '))
            kept.pop_back();
        if (part == u"..") {
            if (resolved.empty()) return false;
            resolved.pop_back();
        } else if (!kept.empty()) {
            resolved.push_back(kept);
        }
        part.clear();
        return true;
    };
    for (char16_t c : name) {
        if (c == u'\\' || c == u'/') {
            if (!end_part()) return false;
        } else {
            part += c;
        }
    }
    if (!end_part()) return false;
    if (resolved != written) return false;
    for (const std::u16string& p : resolved) {
        if (is_device(p)) return false;
        for (char16_t c : p)
            if (c < 32 || std::u16string_view(u"<>\"|?*").find(c) != std::u16string_view::npos)
                return false;
    }
    return true;
}

void check_list(std::string_view bytes) {
    const fingerprint_list list = read_fingerprint_list(bytes);

    // Each line is exactly one of: blank, an entry, a problem; in order.
    const std::vector<bool> blank = blank_lines(bytes);
    std::vector<int> seen(blank.size() + 1, 0);
    std::size_t previous = 0;
    for (const list_entry& e : list.entries) {
        check(e.line > previous && e.line <= blank.size() && !blank[e.line - 1]);
        previous = e.line;
        ++seen[e.line];
    }
    previous = 0;
    for (const list_problem& p : list.problems) {
        check(p.line > previous && p.line <= blank.size() && !blank[p.line - 1]);
        previous = p.line;
        ++seen[p.line];
        check((p.kind == list_problem_kind::refused_name) == (p.refusal != name_refusal::none));
        check(p.kind == list_problem_kind::refused_name || p.name.empty());
        if (p.kind == list_problem_kind::refused_name) check(check_list_name(p.name) == p.refusal);
        check(!list_problem_reason(p).empty());
    }
    std::size_t counted = 0;
    for (std::size_t line = 1; line <= blank.size(); ++line) {
        check(seen[line] == (blank[line - 1] ? 0 : 1));
        counted += blank[line - 1] ? 1 : seen[line];
    }
    check(counted == blank.size());

    // Every accepted name stays inside; its fingerprint is 128 lower-case
    // hex digits.
    for (const list_entry& e : list.entries) {
        check(stays_inside(e.name));
        check(e.fingerprint.size() == 128 &&
              e.fingerprint.find_first_not_of("0123456789abcdef") == std::string::npos);
    }

    // Saved back in the Copy format from a folder holding them all, and read
    // again: the same fingerprints and names, on lines 1, 2, 3...
    const std::u16string folder = u"C:\\list\\";
    std::vector<std::u16string> paths;
    for (const list_entry& e : list.entries)
        paths.push_back(folder + e.name);
    std::vector<saved_row> rows;
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        rows.push_back({paths[i], list.entries[i].fingerprint});
    const saved_list saved = format_saved_list(folder, rows);
    check(saved.written == rows.size());
    const fingerprint_list again = read_fingerprint_list(saved.bytes);
    check(again.problems.empty() && again.entries.size() == list.entries.size());
    for (std::size_t i = 0; i < again.entries.size(); ++i) {
        check(again.entries[i].line == i + 1);
        check(again.entries[i].fingerprint == list.entries[i].fingerprint);
        check(again.entries[i].name == list.entries[i].name);
    }
}

// The bytes with each 0x01 made a fingerprint's 128 digits in mixed case, so
// that lines with names are reached at once rather than after the fuzzer has
// found 128 hex digits in a row.
std::string with_fingerprints(std::string_view bytes) {
    static const std::string digits = [] {
        std::string text;
        while (text.size() < 128)
            text += "0123456789abcdefABCDEF";
        return text.substr(0, 128);
    }();
    std::string out;
    for (char c : bytes)
        out += c == '\x01' ? digits : std::string(1, c);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_list(bytes);
    if (bytes.find('\x01') != bytes.npos) check_list(with_fingerprints(bytes));
    return 0;
}
