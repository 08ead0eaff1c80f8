// "Save list...": the bytes written, every row written or counted once among
// those left out, and what is written reads back the same.
#include "fingerprint_list.h"
#include "saved_list.h"
#include "windows_path.h"

#include <gtest/gtest.h>

namespace {

const std::string a_digits(128, 'a');
const std::string b_digits = std::string(64, '0') + std::string(64, 'f');
// The same value as b_digits with its letters in upper case. The row that carries it is expected
// in the output as b_digits, so the writer has to put the digits in lower case.
const std::string b_upper = std::string(64, '0') + std::string(64, 'F');

} // namespace

TEST(SavedList, WritesTheRowsTheFolderHoldsAndCountsTheRest) {
    const saved_row rows[] = {
        {u"C:\\list\\a.txt", a_digits},
        {u"C:\\LIST\\sub\\b.txt", b_upper},
        {u"C:\\list\\not read yet.txt", ""},
        {u"D:\\elsewhere\\x.txt", a_digits},
        {u"C:\\list\\a.txt:stream", a_digits},
        {u"C:\\list\\half\xD800.txt", a_digits},
        {u"C:\\list\\low\xDC00", a_digits},
        {u"\\\\?\\C:\\list\\\x03A9\\\xD83D\xDE00.txt", b_digits},
    };
    // The counts checked below add up to the eight rows: 3 written, 1 without digits, 1 on another
    // drive, 1 with a colon in its name, and 2 whose lone surrogates, D800 and DC00, have no UTF-8
    // form.
    const saved_list list = format_saved_list(u"C:\\list\\", rows);
    EXPECT_EQ(list.bytes, a_digits + " *a.txt\r\n" + b_digits + " *sub\\b.txt\r\n" + b_digits +
                              " *\xCE\xA9\\\xF0\x9F\x98\x80.txt\r\n");
    EXPECT_EQ(list.written, 3u);
    EXPECT_EQ(list.without_fingerprint, 1u);
    EXPECT_EQ(list.outside_folder, 1u);
    EXPECT_EQ(list.refused_name, 1u);
    EXPECT_EQ(list.without_utf8, 2u);
}

TEST(SavedList, NothingToWrite) {
    const saved_list empty = format_saved_list(u"C:\\list\\", {});
    EXPECT_EQ(empty.bytes, "");
    EXPECT_EQ(empty.written, 0u);
    const saved_row elsewhere[] = {{u"C:\\other\\a.txt", a_digits}};
    const saved_list none = format_saved_list(u"C:\\list\\", elsewhere);
    EXPECT_EQ(none.bytes, "");
    EXPECT_EQ(none.outside_folder, 1u);
}

TEST(SavedList, SavedInTheDeepestFolderAndReadBack) {
    const saved_row rows[] = {
        {u"\\\\server\\photos\\2024\\june\\a.jpg", a_digits},
        {u"\\\\?\\UNC\\server\\photos\\2024\\july\\b c.jpg", b_digits},
        {u"\\\\server\\photos\\2024\\june\\\x00E9t\x00E9\\d.jpg", a_digits},
    };
    std::vector<std::u16string_view> paths;
    for (const saved_row& row : rows)
        paths.push_back(row.path);
    const common_folder folder = deepest_common_folder(paths);
    ASSERT_EQ(folder.outcome, common_folder_outcome::found);
    EXPECT_EQ(folder.folder, u"\\\\server\\photos\\2024\\");

    const saved_list saved = format_saved_list(folder.folder, rows);
    EXPECT_EQ(saved.written, 3u);
    const fingerprint_list read = read_fingerprint_list(saved.bytes);
    EXPECT_TRUE(read.problems.empty());
    // Stops the test here on a wrong count, since the loop below indexes three entries.
    ASSERT_EQ(read.entries.size(), 3u);
    const std::u16string_view names[] = {u"june\\a.jpg", u"july\\b c.jpg",
                                         u"june\\\x00E9t\x00E9\\d.jpg"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.entries[i].line, i + 1);
        EXPECT_EQ(read.entries[i].fingerprint, rows[i].fingerprint);
        EXPECT_EQ(read.entries[i].name, names[i]);
    }
}
