// quillcore as a calling program sees it: loaded at run time, its exports found
// by name, and both functions checked against the shared cases and against
// chains computed here. Many threads at once: stress_test.cpp.
#include "quillcore.h"

#include "file_fingerprint.h"
#include "library/loader.h"
#include "support/digest.h"
#include "support/id_pair_cases.h"
#include "support/temp_dir.h"
#include "support/vectors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

using get_hash_function = decltype(&get_hash);
using get_id_function = decltype(&get_id);

struct quillcore_exports {
    get_hash_function get_hash;
    get_id_function get_id;
};

// The library loaded once by its full path, for the whole test program.
const quillcore_exports& quillcore() {
    static const quillcore_exports exports = [] {
        void* library = load_library(QUILLCORE_PATH);
        if (!library) {
            ADD_FAILURE() << "cannot load " << QUILLCORE_PATH << ": " << last_load_error();
            return quillcore_exports{nullptr, nullptr};
        }
        return quillcore_exports{
            reinterpret_cast<get_hash_function>(find_export(library, "get_hash")),
            reinterpret_cast<get_id_function>(find_export(library, "get_id"))};
    }();
    return exports;
}

// Fails the test at once when the library or an export is missing.
#define REQUIRE_QUILLCORE()                                                                        \
    ASSERT_NE(quillcore().get_hash, nullptr);                                                      \
    ASSERT_NE(quillcore().get_id, nullptr)

// What get_hash returns on success: the NUL's address where it fits.
std::int32_t expected_success_value(const char* text) {
    if (sizeof(void*) <= sizeof(std::int32_t))
        return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(text + 128));
    return 1;
}

constexpr unsigned char guard = 0x5A;

} // namespace

TEST(LibraryLoading, ExportsThePlainNamesOnly) {
    loaded_library library(QUILLCORE_PATH);
    ASSERT_NE(library.handle, nullptr) << last_load_error();
    EXPECT_NE(find_export(library.handle, "get_hash"), nullptr);
    EXPECT_NE(find_export(library.handle, "get_id"), nullptr);
    for (const char* decorated :
         {"get_hash@8", "_get_hash", "_get_hash@8", "get_id@16", "_get_id", "_get_id@16",
          "get_hash_w@8", "_get_hash_w", "_get_hash_w@8", "GET_HASH", "compute_file_fingerprint",
          "derive_id_pair", "file_is_readable", "sha512_init"})
        EXPECT_EQ(find_export(library.handle, decorated), nullptr) << decorated;
}

TEST(LibraryLoading, LoadsByFileNameAsTheSameModule) {
    // Found by the loader's own search (next to the program, or its run path).
    loaded_library by_name(library_file_name);
    ASSERT_NE(by_name.handle, nullptr) << last_load_error();
    REQUIRE_QUILLCORE();
    EXPECT_EQ(find_export(by_name.handle, "get_hash"),
              reinterpret_cast<void*>(quillcore().get_hash));
    EXPECT_EQ(find_export(by_name.handle, "get_id"), reinterpret_cast<void*>(quillcore().get_id));
}

TEST(LibraryGetHash, SharedCasesThroughFiles) {
    REQUIRE_QUILLCORE();
    temp_dir dir;
    const std::vector<chain_case> cases = read_chain_cases();
    ASSERT_FALSE(cases.empty());
    for (const chain_case& c : cases) {
        const std::string path = dir.write(c.name, c.message);
        char text[129 + 8];
        std::memset(text, guard, sizeof text);
        const std::int32_t result = quillcore().get_hash(path.c_str(), text);
        EXPECT_NE(result, 0) << c.name;
        EXPECT_EQ(result, expected_success_value(text)) << c.name;
        EXPECT_EQ(std::string(text), c.fingerprint) << c.name;
        for (std::size_t i = 129; i < sizeof text; ++i)
            EXPECT_EQ(static_cast<unsigned char>(text[i]), guard) << c.name << " byte " << i;

        char in_process[129];
        ASSERT_NE(compute_file_fingerprint(path.c_str(), in_process), nullptr) << c.name;
        EXPECT_EQ(std::string(text), std::string(in_process)) << c.name;
    }
}

TEST(LibraryGetHash, UnopenablePathsGiveZeroAndAnEmptyText) {
    REQUIRE_QUILLCORE();
    temp_dir dir;
    dir.write("present", {'x'});
    const std::string cases[] = {
        dir.file("missing"),
        dir.path.string(),                     // a directory
        dir.file("missing-folder/present"),    // a missing folder on the way
        dir.file("present") + "/below-a-file", // a file used as a folder
        "",
    };
    for (const std::string& path : cases) {
        char text[129];
        std::memset(text, guard, sizeof text);
        EXPECT_EQ(quillcore().get_hash(path.c_str(), text), 0) << path;
        EXPECT_EQ(text[0], '\0') << path;
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(text[i], '\0') << path << " byte " << i;
        for (int i = 64; i < 129; ++i)
            EXPECT_EQ(static_cast<unsigned char>(text[i]), guard) << path << " byte " << i;
    }
}

TEST(LibraryGetId, CutFromTheEleventhLink) {
    REQUIRE_QUILLCORE();
    expect_pairs_from_the_eleventh_link(quillcore().get_id);
}

TEST(LibraryGetId, LengthZeroGivesTheFixedPairWhateverTheData) {
    REQUIRE_QUILLCORE();
    expect_the_fixed_pair_for_length_zero(quillcore().get_id);
}

TEST(LibraryGetId, OneChangedByteChangesBothTexts) {
    REQUIRE_QUILLCORE();
    expect_one_changed_byte_to_change_both(quillcore().get_id);
}
