#include "windows_path.h"
#include "ascii_case.h"

#include <algorithm>
#include <vector>

namespace {

bool starts_with_ignoring_ascii_case(std::u16string_view text, std::u16string_view start) {
    return text.size() >= start.size() &&
           same_ignoring_ascii_case(text.substr(0, start.size()), start);
}

bool is_ascii_letter(char16_t c) { return ascii_upper(c) >= u'A' && ascii_upper(c) <= u'Z'; }

// A full path taken apart: its root in the plain form (C:\, \\server\share\,
// \\?\Volume{...}\) and the parts below it, as views into the path.
struct full_path {
    std::u16string root;
    std::vector<std::u16string_view> parts;
};

// A final backslash ends the last part and starts none: C:\a\ is C:\a.
void split_parts(std::u16string_view rest, std::vector<std::u16string_view>& parts) {
    while (!rest.empty()) {
        const std::size_t end = rest.find(u'\\');
        parts.push_back(rest.substr(0, end));
        if (end == rest.npos) break;
        rest.remove_prefix(end + 1);
    }
}

// `text` after the two backslashes of a share's name: server\share[\rest].
bool take_share(std::u16string_view text, full_path& out) {
    const std::size_t server_end = text.find(u'\\');
    if (server_end == 0 || server_end == text.npos) return false;
    const std::size_t share_end = text.find(u'\\', server_end + 1);
    const std::u16string_view share = text.substr(0, share_end);
    if (share.size() == server_end + 1) return false;
    out.root = u"\\\\" + std::u16string(share) + u"\\";
    if (share_end != text.npos) split_parts(text.substr(share_end + 1), out.parts);
    return true;
}

bool is_drive_root(std::u16string_view text) {
    return text.size() >= 3 && is_ascii_letter(text[0]) && text[1] == u':' && text[2] == u'\\';
}

bool take_path(std::u16string_view path, full_path& out) {
    out = {};
    if (starts_with_ignoring_ascii_case(path, u"\\\\?\\") ||
        starts_with_ignoring_ascii_case(path, u"\\\\.\\")) {
        const std::u16string_view rest = path.substr(4);
        if (starts_with_ignoring_ascii_case(rest, u"UNC\\")) return take_share(rest.substr(4), out);
        if (!is_drive_root(rest)) {
            // Another volume's name: the first part is its root.
            const std::size_t end = rest.find(u'\\');
            if (end == 0 || end == rest.npos) return false;
            out.root = std::u16string(path.substr(0, 4 + end + 1));
            split_parts(rest.substr(end + 1), out.parts);
            return true;
        }
        path = rest;
    }
    if (is_drive_root(path)) {
        out.root = std::u16string(path.substr(0, 3));
        split_parts(path.substr(3), out.parts);
        return true;
    }
    return path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\' &&
           take_share(path.substr(2), out);
}

// How many leading parts `a` and `b` have in common.
std::size_t common_parts(const std::vector<std::u16string_view>& a,
                         const std::vector<std::u16string_view>& b, std::size_t limit) {
    std::size_t n = 0;
    while (n < limit && n < a.size() && n < b.size() && same_ignoring_ascii_case(a[n], b[n]))
        ++n;
    return n;
}

} // namespace

common_folder deepest_common_folder(std::span<const std::u16string_view> paths) {
    if (paths.empty()) return {common_folder_outcome::no_paths, {}};
    full_path first;
    if (!take_path(paths[0], first)) return {common_folder_outcome::not_full_path, {}};
    // The first path's folder: every part but its last.
    std::size_t depth = first.parts.empty() ? 0 : first.parts.size() - 1;
    for (std::u16string_view path : paths.subspan(1)) {
        full_path other;
        if (!take_path(path, other)) return {common_folder_outcome::not_full_path, {}};
        if (!same_ignoring_ascii_case(first.root, other.root))
            return {common_folder_outcome::two_roots, {}};
        const std::size_t other_folder = other.parts.empty() ? 0 : other.parts.size() - 1;
        depth = common_parts(first.parts, other.parts, std::min(depth, other_folder));
    }
    common_folder result{common_folder_outcome::found, first.root};
    for (std::size_t i = 0; i < depth; ++i)
        result.folder.append(first.parts[i]).append(u"\\");
    return result;
}

bool relative_to_folder(std::u16string_view folder, std::u16string_view path,
                        std::u16string& relative) {
    full_path f, p;
    if (!take_path(folder, f) || !take_path(path, p)) return false;
    if (!same_ignoring_ascii_case(f.root, p.root) || p.parts.size() <= f.parts.size() ||
        common_parts(f.parts, p.parts, f.parts.size()) != f.parts.size())
        return false;
    // The rest runs from the first part below the folder to the path's end.
    const std::u16string_view first_below = p.parts[f.parts.size()];
    relative.assign(first_below.data(), path.data() + path.size());
    return true;
}
