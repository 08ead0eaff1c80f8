// The file fingerprint on both targets: the shared table of cases through real
// files, the failure contract, and the open seam.
#include "file_fingerprint.h"
#include "file_reading.h"
#include "sha512.h"
#include "support/digest.h"
#include "support/temp_dir.h"
#include "support/vectors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

using namespace testing_support;

namespace {

// The system's code for a missing file: ENOENT where errno is told,
// ERROR_FILE_NOT_FOUND where GetLastError is; both are 2.
constexpr unsigned long missing_file_error = 2;
static_assert(ENOENT == missing_file_error);

std::string fingerprint_of(const std::string& path, char** result = nullptr) {
    char text[sha512_text_size];
    char* end = compute_file_fingerprint(path.c_str(), text);
    if (result) *result = end;
    return end ? std::string(text) : std::string();
}

} // namespace

TEST(FileFingerprint, SharedCasesThroughFiles) {
    temp_dir dir;
    const std::vector<chain_case> cases = read_chain_cases();
    ASSERT_FALSE(cases.empty());
    for (const chain_case& c : cases) {
        const std::string path = dir.write(c.name, c.message);
        EXPECT_EQ(file_is_readable(path.c_str()), 1) << c.name;
        char text[sha512_text_size];
        char* end = compute_file_fingerprint(path.c_str(), text);
        ASSERT_EQ(end, text + 128) << c.name;
        EXPECT_EQ(std::string(text), c.fingerprint) << c.name;
        // Neither D1 nor D11 is what is printed.
        EXPECT_NE(std::string(text), c.d1_hex) << c.name;
        EXPECT_NE(std::string(text, 64), c.d11_first32_hex) << c.name;
    }
}

TEST(FileFingerprint, ReadSizeEdgesMatchTheChainOverTheWholeFile) {
    // Around one 16384-byte read, and several reads with a partial last one.
    temp_dir dir;
    for (std::size_t length : {16383u, 16384u, 16385u, 3u * 16384u + 129u}) {
        const bytes message = pattern251(length);
        const std::string path = dir.write(std::to_string(length) + ".bin", message);
        EXPECT_EQ(fingerprint_of(path), to_hex(iterate(message, 12))) << length;
    }
}

TEST(FileFingerprint, ExactlySizedBufferGetsTheNul) {
    temp_dir dir;
    const std::string path = dir.write("abc", {'a', 'b', 'c'});
    char text[sha512_text_size + 8];
    std::memset(text, 0x5A, sizeof text);
    EXPECT_EQ(compute_file_fingerprint(path.c_str(), text), text + 128);
    EXPECT_EQ(text[128], '\0');
    for (std::size_t i = sha512_text_size; i < sha512_text_size + 8; ++i)
        EXPECT_EQ(text[i], 0x5A) << i;
}

TEST(FileFingerprint, UnopenablePathsGiveAnEmptyTextAndNull) {
    temp_dir dir;
    const std::string missing = dir.file("missing");
    const std::string folder = dir.path.string();
    for (const std::string& path : {missing, folder, std::string()}) {
        char text[200];
        std::memset(text, 0x5A, sizeof text);
        EXPECT_EQ(file_is_readable(path.c_str()), 0) << path;
        EXPECT_EQ(compute_file_fingerprint(path.c_str(), text), nullptr) << path;
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(text[i], 0) << path << " byte " << i;
        for (int i = 64; i < 200; ++i)
            ASSERT_EQ(text[i], 0x5A) << path << " byte " << i;
    }
}

namespace {
std::FILE* open_nothing(const char*) { return nullptr; }
std::string removed_path;
std::FILE* remove_then_open(const char* path) {
    std::filesystem::remove(removed_path);
    return open_for_reading(path);
}
} // namespace

TEST(FileFingerprint, ReadingOpenFailingAfterTheProbeGivesWhatAFailedProbeGives) {
    temp_dir dir;
    const std::string path = dir.write("abc", {'a', 'b', 'c'});
    removed_path = path;
    for (auto open : {open_nothing, remove_then_open}) {
        char text[200];
        std::memset(text, 0x5A, sizeof text);
        EXPECT_EQ(fingerprint_by_name<char>(path.c_str(), text, open, nullptr), nullptr);
        EXPECT_EQ(text[0], '\0');
        EXPECT_EQ(text[63], '\0');
        EXPECT_EQ(text[64], 0x5A);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FileFingerprint, SameFileAlwaysGivesTheSameText) {
    temp_dir dir;
    const std::string path = dir.write("m", pattern251(5000));
    const std::string first = fingerprint_of(path);
    EXPECT_EQ(first.size(), 128u);
    EXPECT_EQ(fingerprint_of(path), first);
}

namespace {

// What a progress hook is told, in order. It stops the reading after
// `stop_after` reads when that is not zero.
struct told {
    int starts = 0;
    std::uint64_t size = 0;
    std::vector<std::uint64_t> totals;
    std::size_t stop_after = 0;
    std::vector<read_failure> failures;
    unsigned long system_error = 0;
};

void record_start(void* context, std::uint64_t size) {
    told& t = *static_cast<told*>(context);
    ++t.starts;
    t.size = size;
}

bool record_total(void* context, std::uint64_t bytes_read) {
    told& t = *static_cast<told*>(context);
    t.totals.push_back(bytes_read);
    return t.stop_after == 0 || t.totals.size() < t.stop_after;
}

void record_failure(void* context, read_failure why, unsigned long system_error) {
    told& t = *static_cast<told*>(context);
    t.failures.push_back(why);
    t.system_error = system_error;
}

read_progress hook_for(told& t) { return {&t, record_start, record_total, record_failure}; }

} // namespace

TEST(FileFingerprint, TheProgressHookIsToldEveryReadUpToTheFileSize) {
    temp_dir dir;
    for (std::size_t length : {0u, 3u, 16383u, 16384u, 16385u, 3u * 16384u + 129u}) {
        const bytes message = pattern251(length);
        const std::string path = dir.write(std::to_string(length) + ".bin", message);
        told t;
        const read_progress hook = hook_for(t);
        char text[sha512_text_size];
        ASSERT_EQ(compute_file_fingerprint_reporting(path.c_str(), text, &hook), text + 128);
        EXPECT_EQ(std::string(text), fingerprint_of(path)) << length;
        EXPECT_EQ(t.starts, 1) << length;
        EXPECT_EQ(t.size, length) << length;
        // One report per read that returned bytes, each a running total.
        EXPECT_EQ(t.totals.size(), (length + 16383) / 16384) << length;
        std::uint64_t before = 0;
        for (std::uint64_t total : t.totals) {
            EXPECT_GT(total, before) << length;
            EXPECT_LE(total - before, 16384u) << length;
            before = total;
        }
        EXPECT_EQ(before, length) << length;
        EXPECT_TRUE(t.failures.empty()) << length;
    }
}

TEST(FileFingerprint, TheProgressHookHearsNothingOfAFileThatDoesNotOpen) {
    temp_dir dir;
    told t;
    const read_progress hook = hook_for(t);
    char text[sha512_text_size];
    EXPECT_EQ(compute_file_fingerprint_reporting(dir.file("missing").c_str(), text, &hook),
              nullptr);
    EXPECT_EQ(t.starts, 0);
    EXPECT_TRUE(t.totals.empty());
    // The system's own reason, as the window shows it.
    ASSERT_EQ(t.failures, std::vector<read_failure>{read_failure::not_opened});
    EXPECT_EQ(t.system_error, missing_file_error);
}

TEST(FileFingerprint, TheProgressHookStopsTheReadingAndNoFingerprintIsMade) {
    // Stopped at the first, a middle and the last read: the text is what an
    // unreadable file gives, and no read follows the one that stopped it.
    temp_dir dir;
    const std::string path = dir.write("four", pattern251(4 * 16384));
    for (std::size_t stop_after : {1u, 2u, 4u}) {
        told t;
        t.stop_after = stop_after;
        const read_progress hook = hook_for(t);
        char text[200];
        std::memset(text, 0x5A, sizeof text);
        EXPECT_EQ(compute_file_fingerprint_reporting(path.c_str(), text, &hook), nullptr);
        EXPECT_EQ(text[0], '\0') << stop_after;
        EXPECT_EQ(text[63], '\0') << stop_after;
        EXPECT_EQ(text[64], 0x5A) << stop_after;
        EXPECT_EQ(t.totals.size(), stop_after);
        EXPECT_EQ(t.failures, std::vector<read_failure>{read_failure::stopped}) << stop_after;
        EXPECT_EQ(t.system_error, 0u);
    }
    // The stream was closed: the file is still there and reads whole.
    EXPECT_EQ(fingerprint_of(path), to_hex(iterate(pattern251(4 * 16384), 12)));
}
