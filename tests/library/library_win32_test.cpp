// quillcore.dll on Windows, 32-bit and 64-bit alike: its exports by ordinal,
// and get_hash_w, the one for UTF-16 paths, against get_hash.
#include "quillcore.h"

#include "library/loader.h"
#include "support/digest.h"
#include "support/temp_dir.h"
#include "support/vectors.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

using namespace testing_support;

namespace {

// MAKEINTRESOURCEA puts the ordinal where GetProcAddress expects a name pointer, so the lookup
// goes by number; an ordinal with no export gives null.
void* find_ordinal(void* library, WORD ordinal) {
    return reinterpret_cast<void*>(
        GetProcAddress(static_cast<HMODULE>(library), MAKEINTRESOURCEA(ordinal)));
}

using get_hash_function = decltype(&get_hash);
using get_hash_w_function = decltype(&get_hash_w);

// 0x5A is 90, positive even where char is signed, so text[i] can be compared with it without a
// cast.
constexpr char guard = 0x5A;

// `path` (UTF-8) in the ANSI code page, as a caller of get_hash hands it
// over; false when a character is not in the code page.
bool in_code_page(const std::string& path, std::string& narrow) {
    const std::wstring wide = utf8_path(path).wstring();
    const int size = static_cast<int>(wide.size());
    // Without WC_NO_BEST_FIT_CHARS a lookalike could replace a missing character and lossy would
    // stay FALSE. The first call only measures; its length excludes a NUL because size is passed
    // explicitly.
    BOOL lossy = FALSE;
    narrow.assign(
        static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                                     size, nullptr, 0, nullptr, &lossy)),
        '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, narrow.data(),
                        static_cast<int>(narrow.size()), nullptr, &lossy);
    return !lossy;
}

// The library loaded by its full path, with both get_hash functions found by
// name.
struct LibraryGetHashW : testing::Test {
    // Must stay the first member: members initialise in declaration order, and both lookups below
    // read library.handle. It is also destroyed last, after the test body has finished with the
    // pointers.
    loaded_library library{QUILLCORE_PATH};
    get_hash_function get_hash =
        reinterpret_cast<get_hash_function>(find_export(library.handle, "get_hash"));
    get_hash_w_function get_hash_w =
        reinterpret_cast<get_hash_w_function>(find_export(library.handle, "get_hash_w"));

    // A fatal failure here makes googletest skip the test body, so the tests can call both
    // pointers without checking them.
    void SetUp() override {
        ASSERT_NE(library.handle, nullptr) << last_load_error();
        ASSERT_NE(get_hash, nullptr);
        ASSERT_NE(get_hash_w, nullptr);
    }

    // get_hash_w's text for `path`, or "" when it returned 0 (checking then
    // that only the first 64 bytes were written).
    std::string text_by_utf16(const std::wstring& path) const {
        // 128 digits and a NUL fill 129 bytes; the 8 guard bytes behind them, 129 to 136, show a
        // write past the end.
        char text[129 + 8];
        std::memset(text, guard, sizeof text);
        if (get_hash_w(path.c_str(), text) != 0) {
            for (std::size_t i = 129; i < sizeof text; ++i)
                EXPECT_EQ(text[i], guard) << "byte " << i;
            return text;
        }
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(text[i], '\0') << "byte " << i;
        // Starts at 64, not 129: on failure the rest of the text area must be untouched too.
        for (std::size_t i = 64; i < sizeof text; ++i)
            EXPECT_EQ(text[i], guard) << "byte " << i;
        return "";
    }
};

} // namespace

TEST(LibraryWin32, OrdinalsGiveTheSameAddressesAsTheNames) {
    loaded_library library(QUILLCORE_PATH);
    ASSERT_NE(library.handle, nullptr) << last_load_error();
    void* get_id_by_name = find_export(library.handle, "get_id");
    void* get_hash_by_name = find_export(library.handle, "get_hash");
    void* get_hash_w_by_name = find_export(library.handle, "get_hash_w");
    ASSERT_NE(get_id_by_name, nullptr);
    ASSERT_NE(get_hash_by_name, nullptr);
    ASSERT_NE(get_hash_w_by_name, nullptr);
    // Were two names to share one address, the ordinal checks below could not tell a swapped pair
    // apart.
    EXPECT_NE(get_id_by_name, get_hash_by_name);
    EXPECT_NE(get_hash_w_by_name, get_hash_by_name);
    EXPECT_EQ(find_ordinal(library.handle, 1), get_id_by_name);
    EXPECT_EQ(find_ordinal(library.handle, 2), get_hash_by_name);
    EXPECT_EQ(find_ordinal(library.handle, 3), get_hash_w_by_name);
    // The ordinals end at 3, so an added export with ordinal 4 must change this line.
    EXPECT_EQ(find_ordinal(library.handle, 4), nullptr);
}

TEST_F(LibraryGetHashW, SharedCasesGiveGetHashsText) {
    temp_dir dir;
    for (const chain_case& c : read_chain_cases()) {
        const std::string path = dir.write(c.name, c.message);
        EXPECT_EQ(text_by_utf16(std::filesystem::path(path).wstring()), c.fingerprint) << c.name;
        char text[129];
        // Inside the fixture get_hash is the member, which hides the linked function, so this
        // calls the library loaded at run time.
        EXPECT_NE(get_hash(path.c_str(), text), 0) << c.name;
        EXPECT_EQ(std::string(text), c.fingerprint) << c.name;
    }
}

TEST_F(LibraryGetHashW, NamesInAnyScriptReachTheirOwnFile) {
    temp_dir dir;
    const std::vector<named_file> files = read_named_files();
    ASSERT_EQ(files.size(), 9u);
    const std::vector<std::string> paths = dir.write_named_files(files);
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(text_by_utf16(utf8_path(paths[i]).wstring()), files[i].fingerprint)
            << files[i].name;
}

TEST_F(LibraryGetHashW, GetHashTakesTheNamesTheCodePageHolds) {
    // The conversion below uses the process's active code page, so under another one the table's
    // marks would not apply.
    ASSERT_EQ(GetACP(), 1252u) << "the names table marks the names of code page 1252";
    temp_dir dir;
    int in_page = 0;
    for (const named_file& f : read_named_files()) {
        const std::string path = dir.write_utf8(f.name, f.contents);
        std::string narrow;
        EXPECT_EQ(in_code_page(path, narrow), f.in_code_page_1252) << f.name;
        if (!f.in_code_page_1252) continue;
        char text[129];
        EXPECT_NE(get_hash(narrow.c_str(), text), 0) << f.name;
        EXPECT_EQ(std::string(text), f.fingerprint) << f.name;
        ++in_page;
    }
    // Keeps the test from passing with the get_hash calls skipped for lack of marked names.
    EXPECT_EQ(in_page, 3);
}

// The cases are a missing file, a directory, a missing folder on the way, a file used as a folder,
// an empty path, and a single 300-character name, over the 255 a Windows file system allows for
// one component.
TEST_F(LibraryGetHashW, UnopenablePathsGiveZeroAndAnEmptyText) {
    temp_dir dir;
    dir.write("present", {'x'});
    const std::wstring folder = dir.path.wstring();
    for (const std::wstring& path :
         {folder + L"\\missing", folder, folder + L"\\missing-folder\\present",
          folder + L"\\present\\below-a-file", std::wstring(),
          folder + L"\\" + std::wstring(300, L'x')})
        EXPECT_EQ(text_by_utf16(path), "") << path.size();
}

TEST_F(LibraryGetHashW, PathsPast300CharactersReachTheFile) {
    temp_dir dir;
    std::filesystem::path folder = dir.path;
    for (int i = 0; i < 5; ++i)
        folder /= std::wstring(60, static_cast<wchar_t>(L'a' + i)) + L"\x03A9";
    std::filesystem::create_directories(folder);
    const bytes content = pattern251(5000);
    const std::filesystem::path file = folder / L"\x65E5\x672C.txt";
    // lexically_relative works on the path text alone; it gives the name below dir.path that
    // write_utf8 receives.
    dir.write_utf8(utf8_text(file.lexically_relative(dir.path)), content);
    ASSERT_GT(file.wstring().size(), 300u);
    EXPECT_EQ(text_by_utf16(file.wstring()), to_hex(iterate(content, 12)));
}
