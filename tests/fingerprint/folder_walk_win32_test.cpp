// Windows: every file under a folder, in the walk's order, with names past
// MAX_PATH and outside the ANSI code page; folders that cannot be listed;
// stopping.
#include "folder_walk_win32.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

struct walked {
    std::vector<found_file> found;
    std::size_t stop_after = 0; // 0: never
};

bool record(void* context, const found_file& file) {
    walked& w = *static_cast<walked*>(context);
    w.found.push_back(file);
    return w.stop_after == 0 || w.found.size() < w.stop_after;
}

walked walk_of(const std::wstring& folder, std::size_t stop_after = 0, bool* finished = nullptr) {
    walked w;
    w.stop_after = stop_after;
    const bool done = walk_path(folder.c_str(), folder_walk{&w, record});
    if (finished) *finished = done;
    return w;
}

void write_file(const fs::path& path, std::size_t size) {
    fs::create_directories(path.parent_path());
    const std::wstring name = L"\\\\?\\" + path.wstring();
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    const std::string content(size, 'x');
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
}

// Folders of 60 letters, deep enough that the file's full name runs past
// MAX_PATH.
std::wstring deep_name() {
    std::wstring name;
    for (wchar_t letter = L'a'; letter < L'f'; ++letter)
        name += std::wstring(60, letter) + L'\\';
    return name + L"deep.txt";
}

} // namespace

TEST(FolderWalkWin32, EveryFileInOrderFilesBeforeFoldersNamesIgnoringCase) {
    temp_dir dir;
    const fs::path root = dir.path;
    // Written out of order, with names that differ from their order only in
    // case, and a Greek and a CJK name (outside code page 1252).
    const std::vector<std::pair<std::wstring, std::size_t>> files = {
        {L"sub\\B.txt", 2},      {L"b.txt", 3},          {L"A.txt", 0},
        {L"sub\\a.txt", 1},      {L"Sub2\\x\\y.txt", 5}, {L"\u03b1\u03b2.txt", 7},
        {L"\u6587\u4ef6.bin", 9}};
    for (const auto& [name, size] : files)
        write_file(root / name, size);
    fs::create_directories(root / L"empty");

    const walked w = walk_of(root.wstring());
    const std::vector<std::wstring> expected = {
        L"A.txt",      L"b.txt",      L"\u03b1\u03b2.txt", L"\u6587\u4ef6.bin",
        L"sub\\a.txt", L"sub\\B.txt", L"Sub2\\x\\y.txt"};
    ASSERT_EQ(w.found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(w.found[i].relative_name, expected[i]) << i;
        EXPECT_EQ(w.found[i].list_error, 0u) << i;
    }
    EXPECT_EQ(w.found[0].size, 0u);
    EXPECT_EQ(w.found[6].size, 5u);

    // A trailing backslash names the same folder, and gives the same names.
    const walked again = walk_of(root.wstring() + L"\\");
    ASSERT_EQ(again.found.size(), expected.size());
    EXPECT_EQ(again.found[4].relative_name, expected[4]);
}

TEST(FolderWalkWin32, NamesPastMaxPathAreReached) {
    temp_dir dir;
    write_file(dir.path / deep_name(), 11);
    const walked w = walk_of(dir.path.wstring());
    ASSERT_EQ(w.found.size(), 1u);
    EXPECT_EQ(w.found[0].relative_name, deep_name());
    EXPECT_EQ(w.found[0].size, 11u);
    EXPECT_GT(dir.path.wstring().size() + 1 + deep_name().size(), std::size_t(MAX_PATH));
}

TEST(FolderWalkWin32, AFileIsFoundItselfAndAMissingPathWithTheSystemsError) {
    temp_dir dir;
    write_file(dir.path / L"one.txt", 6);
    const walked file = walk_of((dir.path / L"one.txt").wstring());
    ASSERT_EQ(file.found.size(), 1u);
    EXPECT_EQ(file.found[0].relative_name, L"");
    EXPECT_EQ(file.found[0].size, 6u);
    EXPECT_EQ(file.found[0].list_error, 0u);

    for (const wchar_t* missing : {L"missing", L"missing\\deeper"}) {
        const walked w = walk_of((dir.path / missing).wstring());
        ASSERT_EQ(w.found.size(), 1u) << missing;
        EXPECT_EQ(w.found[0].relative_name, L"");
        EXPECT_TRUE(w.found[0].list_error == ERROR_PATH_NOT_FOUND ||
                    w.found[0].list_error == ERROR_FILE_NOT_FOUND)
            << w.found[0].list_error;
    }
}

TEST(FolderWalkWin32, FalseFromTheCallbackStopsTheWalk) {
    temp_dir dir;
    for (const wchar_t* name : {L"1", L"2", L"d\\3", L"d\\4"})
        write_file(dir.path / name, 1);
    bool finished = true;
    const walked w = walk_of(dir.path.wstring(), 3, &finished);
    EXPECT_FALSE(finished);
    ASSERT_EQ(w.found.size(), 3u);
    EXPECT_EQ(w.found[2].relative_name, L"d\\3");
    bool whole = false;
    EXPECT_EQ(walk_of(dir.path.wstring(), 0, &whole).found.size(), 4u);
    EXPECT_TRUE(whole);
}
