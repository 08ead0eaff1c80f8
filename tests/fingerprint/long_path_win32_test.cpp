// Windows: the name a UTF-16 path is opened by. Names Windows would refuse for
// their length become their \\?\ form; every other name is used as given.
// Under Wine a long name opens either way, so the table checks the names
// themselves, and the files below are opened through the names made here.
#include "file_fingerprint.h"
#include "long_path_win32.h"
#include "support/digest.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Five folders of 60 letters and a file: 313 characters, past MAX_PATH on
// any drive.
std::wstring long_tail(wchar_t separator) {
    std::wstring tail;
    for (wchar_t letter = L'a'; letter < L'f'; ++letter)
        tail += std::wstring(60, letter) + separator;
    return tail + L"file.txt";
}

std::wstring current_directory() {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, buffer);
    return std::wstring(buffer, length);
}

// The working directory set for one test, and put back afterwards.
struct working_directory {
    std::wstring saved = current_directory();
    explicit working_directory(const std::wstring& path) { SetCurrentDirectoryW(path.c_str()); }
    ~working_directory() { SetCurrentDirectoryW(saved.c_str()); }
    working_directory(const working_directory&) = delete;
    working_directory& operator=(const working_directory&) = delete;
};

struct name_case {
    const char* what;
    std::wstring name;
    std::wstring expected; // empty: the name itself, as given
};

void expect_names(const std::vector<name_case>& cases) {
    static wchar_t buffer[long_name_capacity];
    for (const name_case& c : cases) {
        const wchar_t* opened = name_to_open(c.name.c_str(), buffer);
        ASSERT_NE(opened, nullptr) << c.what;
        if (c.expected.empty()) {
            EXPECT_EQ(opened, c.name.c_str()) << c.what << ": not used as given";
        } else {
            EXPECT_EQ(opened, std::wstring_view(c.expected)) << c.what;
        }
        EXPECT_EQ(opens_as_given(c.name.c_str()), c.expected.empty()) << c.what;
    }
}

} // namespace

TEST(LongPath, NamesWindowsTakesAsTheyStandAreUsedAsGiven) {
    const std::wstring tail = long_tail(L'\\');
    expect_names({
        {"short drive-absolute", L"C:\\dir\\file.txt", L""},
        {"short relative with ..", L"..\\dir\\file.txt", L""},
        {"short with forward slashes", L"C:/dir/file.txt", L""},
        {"short UNC", L"\\\\server\\share\\file.txt", L""},
        {"full form of 259 characters", L"C:\\" + std::wstring(256, L'x'), L""},
        {"already \\\\?\\, long", L"\\\\?\\C:\\" + tail, L""},
        {"already \\\\?\\, long, forward slashes kept", L"\\\\?\\C:/" + long_tail(L'/'), L""},
        {"already \\\\?\\UNC\\, long", L"\\\\?\\UNC\\server\\share\\" + tail, L""},
        {"device \\\\.\\, long", L"\\\\.\\C:\\" + tail, L""},
    });
}

TEST(LongPath, LongNamesBecomeTheirFullFormBehindThePrefix) {
    const std::wstring tail = long_tail(L'\\');
    expect_names({
        {"full form of 260 characters", L"C:\\" + std::wstring(257, L'x'),
         L"\\\\?\\C:\\" + std::wstring(257, L'x')},
        {"drive-absolute", L"C:\\" + tail, L"\\\\?\\C:\\" + tail},
        {"forward slashes", L"C:/" + long_tail(L'/'), L"\\\\?\\C:\\" + tail},
        {". and ..", L"C:\\x\\..\\.\\" + tail, L"\\\\?\\C:\\" + tail},
        {".. above the root", L"C:\\..\\..\\" + tail, L"\\\\?\\C:\\" + tail},
        {"a long name whose full form is short",
         L"C:\\" + std::wstring(300, L'x') + L"\\..\\file.txt", L"\\\\?\\C:\\file.txt"},
        {"UNC", L"\\\\server\\share\\" + tail, L"\\\\?\\UNC\\server\\share\\" + tail},
        {"UNC with forward slashes", L"//server/share/" + long_tail(L'/'),
         L"\\\\?\\UNC\\server\\share\\" + tail},
    });
}

TEST(LongPath, RelativeNamesAreMadeAbsoluteFromTheWorkingDirectory) {
    temp_dir dir;
    const working_directory in(dir.path.wstring());
    const std::wstring here = current_directory();
    ASSERT_GE(here.size(), 3u);
    const std::wstring tail = long_tail(L'\\');
    expect_names({
        {"relative", tail, L"\\\\?\\" + here + L"\\" + tail},
        {"relative with ..", L"sub\\..\\" + tail, L"\\\\?\\" + here + L"\\" + tail},
        {"rooted on the working directory's drive", L"\\" + tail,
         L"\\\\?\\" + here.substr(0, 2) + L"\\" + tail},
    });
}

TEST(LongPath, ANameTooLongForWindowsHasNoNameToOpen) {
    static wchar_t buffer[long_name_capacity];
    const std::wstring name = L"C:\\" + std::wstring(40000, L'x');
    EXPECT_FALSE(opens_as_given(name.c_str()));
    EXPECT_EQ(name_to_open(name.c_str(), buffer), nullptr);
    char text[129];
    EXPECT_EQ(compute_file_fingerprint(name.c_str(), text), nullptr);
    EXPECT_EQ(text[0], '\0');
}

TEST(LongPath, FilesOpenThroughTheLongForm) {
    // A relative name with ".." and forward slashes, and the full one, both
    // past 300 characters: opening them takes the names made above.
    temp_dir dir;
    std::filesystem::path folder = dir.path;
    for (wchar_t letter = L'a'; letter < L'f'; ++letter)
        folder /= std::wstring(60, letter);
    std::filesystem::create_directories(folder);
    const bytes content = pattern251(20000);
    dir.write((folder / "file.txt").lexically_relative(dir.path).string(), content);
    const std::wstring full = (folder / "file.txt").wstring();
    ASSERT_GT(full.size(), 300u);
    const working_directory in(dir.path.wstring());
    const std::wstring relative = L"x/../" + long_tail(L'/');
    for (const std::wstring& name : {full, relative}) {
        char text[129];
        ASSERT_EQ(file_is_readable(name.c_str()), 1) << name.size();
        ASSERT_NE(compute_file_fingerprint(name.c_str(), text), nullptr) << name.size();
        EXPECT_EQ(std::string(text), to_hex(iterate(content, 12)));
    }
}
