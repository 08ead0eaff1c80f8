// Where a list's names really lead, over the build's tree of files and Unix
// symbolic links (make_link_tree.cmake). Wine 8 follows a Unix symbolic link
// as Windows follows a link or a junction, and the final path of what it
// opens is the link's target; it marks only the links to folders as reparse
// points.
#include "inside_folder_win32.h"
#include "support/under_wine_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The tree's folder as a Windows path with backslashes.
std::u16string tree_folder() {
    const std::string narrow = QUILL_LINK_TREE;
    std::wstring wide(narrow.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, narrow.data(), static_cast<int>(narrow.size()),
                                    wide.data(), static_cast<int>(wide.size())));
    std::u16string out(wide.begin(), wide.end());
    for (char16_t& c : out)
        if (c == u'/') c = u'\\';
    return out;
}

const std::u16string tree = tree_folder();
const std::u16string list_folder = tree + u"\\list";
const std::u16string long_part(100, u'a');
const std::u16string long_folder = long_part + u"\\" + long_part + u"\\" + long_part;

// What the file at `path` holds.
std::string contents(const std::u16string& path) {
    std::FILE* file = _wfopen(reinterpret_cast<const wchar_t*>(path.c_str()), L"rb");
    if (!file) return "(cannot be opened)";
    std::string text(64, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    return text;
}

struct target_case {
    std::u16string folder;
    std::u16string name;
    target_place place;
    unsigned long error;
    std::u16string final_path_end; // the final path ends in tree + this (inside only)
    std::string content;           // the final path's file holds this (inside only)
    bool past_max_path = false;    // the final path is longer than MAX_PATH
};

} // namespace

TEST(InsideFolder, WhereEachNameLeads) {
    const target_case cases[] = {
        {list_folder, u"plain.txt", target_place::inside, 0, u"\\list\\plain.txt", "plain"},
        {list_folder, u"sub\\inner.txt", target_place::inside, 0, u"\\list\\sub\\inner.txt",
         "inner"},
        {list_folder, u"link_in", target_place::inside, 0, u"\\list\\sub\\inner.txt", "inner"},
        {list_folder, u"dir_in\\inner.txt", target_place::inside, 0, u"\\list\\sub\\inner.txt",
         "inner"},
        {list_folder, long_folder + u"\\long.txt", target_place::inside, 0,
         u"\\list\\" + long_folder + u"\\long.txt", "long", true},
        {list_folder + u"\\" + long_folder, u"long.txt", target_place::inside, 0,
         u"\\list\\" + long_folder + u"\\long.txt", "long", true},
        // The folder reached through a link of the user's.
        {tree + u"\\list_link", u"plain.txt", target_place::inside, 0, u"\\list\\plain.txt",
         "plain"},
        {list_folder, u"link_out", target_place::outside, 0, {}, {}},
        {list_folder, u"dir_out\\also_outside.txt", target_place::outside, 0, {}, {}},
        {list_folder, u"itself", target_place::outside, 0, {}, {}},
        {list_folder, u"missing.txt", target_place::missing, ERROR_FILE_NOT_FOUND, {}, {}},
        {list_folder, u"nowhere\\x.txt", target_place::missing, ERROR_PATH_NOT_FOUND, {}, {}},
        {list_folder, u"dangling", target_place::missing, ERROR_FILE_NOT_FOUND, {}, {}},
        {list_folder, u"loop", target_place::unreadable, ERROR_CANT_RESOLVE_FILENAME, {}, {}},
        {tree + u"\\no folder", u"plain.txt", target_place::missing, ERROR_FILE_NOT_FOUND, {}, {}},
    };
    for (const target_case& c : cases) {
        const list_target target = find_in_list_folder(c.folder, c.name);
        SCOPED_TRACE(testing::PrintToString(c.folder.substr(tree.size())) + " " +
                     testing::PrintToString(c.name) + ", final path " +
                     testing::PrintToString(target.final_path));
        // Wine 8's GetFinalPathNameByHandleW reads the name into room for
        // MAX_PATH characters and fails with ERROR_MORE_DATA past it; Windows
        // has no such limit.
        if (c.past_max_path && testing_support::under_wine()) {
            // Refused as unreadable, and so never opened.
            EXPECT_EQ(target.place, target_place::unreadable);
            EXPECT_EQ(target.error, static_cast<unsigned long>(ERROR_MORE_DATA));
            EXPECT_EQ(target.final_path, u"");
            continue;
        }
        EXPECT_EQ(target.place, c.place);
        EXPECT_EQ(target.error, c.error);
        if (c.place != target_place::inside) {
            EXPECT_EQ(target.final_path, u"");
            continue;
        }
        EXPECT_TRUE(target.final_path.starts_with(u"\\\\?\\"));
        EXPECT_TRUE(target.final_path.ends_with(c.final_path_end));
        EXPECT_EQ(contents(target.final_path), c.content);
    }
}
