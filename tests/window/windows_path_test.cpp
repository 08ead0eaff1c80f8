// The saved list's folders: the deepest folder holding every row, and a
// row's name relative to a folder, over drives, shares and long forms.
#include "windows_path.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using views = std::vector<std::u16string_view>;
using enum common_folder_outcome;

} // namespace

TEST(WindowsPath, DeepestFolderHoldingEveryPath) {
    const std::pair<views, std::u16string_view> cases[] = {
        {{u"C:\\a\\b.txt"}, u"C:\\a\\"},
        {{u"C:\\a\\b\\x.txt", u"C:\\a\\b\\y.txt"}, u"C:\\a\\b\\"},
        {{u"C:\\a\\b\\x.txt", u"C:\\a\\c\\y.txt", u"C:\\a\\b\\z.txt"}, u"C:\\a\\"},
        // Spelt as the first path spells it; ASCII case ignored.
        {{u"C:\\Data\\b\\x.txt", u"c:\\dATA\\B\\sub\\y.txt"}, u"C:\\Data\\b\\"},
        {{u"C:\\x.txt", u"C:\\a\\y.txt"}, u"C:\\"},
        // By whole parts, not by characters.
        {{u"C:\\ab\\x.txt", u"C:\\a\\y.txt"}, u"C:\\"},
        {{u"C:\\a\\x", u"C:\\a\\x\\y"}, u"C:\\a\\"},
        // Case outside ASCII counts as a difference.
        {{u"C:\\\x00C9t\x00E9\\x", u"C:\\\x00E9t\x00E9\\y"}, u"C:\\"},
        // Long forms are the same places as the plain ones.
        {{u"\\\\?\\C:\\a\\x.txt", u"C:\\a\\y.txt"}, u"C:\\a\\"},
        {{u"C:\\a\\x.txt", u"\\\\?\\c:\\a\\b\\y.txt"}, u"C:\\a\\"},
        {{u"\\\\server\\share\\a\\x", u"\\\\?\\UNC\\server\\share\\a\\b\\y"},
         u"\\\\server\\share\\a\\"},
        {{u"\\\\?\\unc\\Server\\Share\\x", u"\\\\server\\share\\y"}, u"\\\\Server\\Share\\"},
        {{u"\\\\.\\C:\\a\\x", u"C:\\a\\y"}, u"C:\\a\\"},
        {{u"\\\\?\\Volume{0123}\\a\\x", u"\\\\?\\volume{0123}\\a\\y"}, u"\\\\?\\Volume{0123}\\a\\"},
    };
    for (const auto& [paths, folder] : cases) {
        const common_folder result = deepest_common_folder(paths);
        EXPECT_EQ(result.outcome, found) << testing::PrintToString(paths);
        EXPECT_EQ(result.folder, folder) << testing::PrintToString(paths);
    }
}

TEST(WindowsPath, NoFolderForTwoRootsOrPartialPaths) {
    const std::pair<views, common_folder_outcome> cases[] = {
        {{}, no_paths},
        {{u"C:\\a\\x", u"D:\\a\\x"}, two_roots},
        {{u"C:\\a\\x", u"\\\\server\\share\\a\\x"}, two_roots},
        {{u"\\\\server\\share\\x", u"\\\\server\\other\\x"}, two_roots},
        {{u"\\\\one\\share\\x", u"\\\\two\\share\\x"}, two_roots},
        {{u"\\\\?\\Volume{1}\\x", u"\\\\?\\Volume{2}\\x"}, two_roots},
        {{u"a.txt"}, not_full_path},
        {{u"\\a.txt"}, not_full_path},
        {{u"C:a.txt"}, not_full_path},
        {{u"C:\\a", u"a.txt"}, not_full_path},
        {{u"\\\\server"}, not_full_path},
        {{u"\\\\\\share\\x"}, not_full_path},
        {{u"\\\\server\\\\x"}, not_full_path},
        {{u"\\\\?\\"}, not_full_path},
        {{u"\\\\?\\UNC\\server"}, not_full_path},
    };
    for (const auto& [paths, outcome] : cases) {
        const common_folder result = deepest_common_folder(paths);
        EXPECT_EQ(result.outcome, outcome) << testing::PrintToString(paths);
        EXPECT_EQ(result.folder, u"") << testing::PrintToString(paths);
    }
}

TEST(WindowsPath, NameRelativeToAFolderThatHoldsIt) {
    const std::tuple<std::u16string_view, std::u16string_view, std::u16string_view> cases[] = {
        {u"C:\\a\\", u"C:\\a\\b\\c.txt", u"b\\c.txt"},
        {u"C:\\a", u"C:\\a\\b.txt", u"b.txt"},
        {u"c:\\A\\", u"C:\\a\\B.txt", u"B.txt"},
        {u"C:\\", u"C:\\x.txt", u"x.txt"},
        {u"\\\\?\\C:\\a\\", u"C:\\a\\x", u"x"},
        {u"C:\\a\\", u"\\\\?\\C:\\a\\x", u"x"},
        {u"\\\\s\\sh\\", u"\\\\?\\UNC\\s\\sh\\d\\x", u"d\\x"},
        {u"\\\\s\\sh", u"\\\\s\\sh\\x", u"x"},
    };
    for (const auto& [folder, path, expected] : cases) {
        std::u16string relative;
        EXPECT_TRUE(relative_to_folder(folder, path, relative))
            << testing::PrintToString(std::u16string(folder)) << " "
            << testing::PrintToString(std::u16string(path));
        EXPECT_EQ(relative, expected);
    }
}

TEST(WindowsPath, NoNameForAFolderThatDoesNotHoldThePath) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"C:\\a\\", u"D:\\a\\x"},
        {u"C:\\a\\", u"C:\\ab\\x"},
        {u"C:\\a\\b\\", u"C:\\a\\x"},
        // The folder itself, with and without its final backslash.
        {u"C:\\a\\", u"C:\\a"},
        {u"C:\\a\\", u"C:\\a\\"},
        {u"C:\\a", u"C:\\a\\"},
        // Case outside ASCII counts as a difference.
        {u"C:\\\x00C9\\", u"C:\\\x00E9\\x"},
        {u"\\\\s\\sh\\", u"\\\\s\\other\\x"},
        {u"a\\", u"a\\x"},
        {u"C:\\a\\", u"x"},
    };
    for (const auto& [folder, path] : cases) {
        std::u16string relative = u"untouched";
        EXPECT_FALSE(relative_to_folder(folder, path, relative))
            << testing::PrintToString(std::u16string(folder)) << " "
            << testing::PrintToString(std::u16string(path));
        EXPECT_EQ(relative, u"untouched");
    }
}
