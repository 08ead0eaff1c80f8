// quillsum given awkward paths: very long ones, non-ASCII bytes, a device.
// Whatever the path, the program must not crash, must print an empty line
// or the right fingerprint, and must exit with status 1.
#include "support/digest.h"
#include "support/temp_dir.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace testing_support;
using namespace tool_testing;

namespace {

#ifdef _WIN32
constexpr const char* null_device = "NUL";
#else
constexpr const char* null_device = "/dev/null";
#endif

std::string line_of(const bytes& content) { return to_hex(iterate(content, 12)) + line_end(); }

void expect_status_and_line(const tool_run& run, const std::string& what) {
    EXPECT_TRUE(run.finished) << what;
    EXPECT_EQ(run.status, 1) << what;
    EXPECT_EQ(run.errors, "") << what;
}

// Writes with the C runtime's narrow open, as the tool will open it.
bool write_narrow(const std::string& path, const bytes& content) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool ok = std::fwrite(content.data(), 1, content.size(), out) == content.size();
    return std::fclose(out) == 0 && ok;
}

} // namespace

TEST(ToolBadInput, VeryLongMissingPathsGiveAnEmptyLine) {
    temp_dir dir;
    for (std::size_t length : {300u, 5000u}) {
        const std::string path = dir.file(std::string(length, 'x'));
        const tool_run run = run_tool({path});
        expect_status_and_line(run, std::to_string(length));
        EXPECT_EQ(run.output, line_end()) << length;
    }
}

// On Windows the tool opens such a name through its \\?\ form, which the real
// system needs and Wine takes as well.
TEST(ToolBadInput, LongPathToARealFileGivesItsFingerprint) {
    temp_dir dir;
    std::filesystem::path deep = dir.path;
    for (int i = 0; i < 6; ++i)
        deep /= std::string(60, char('a' + i));
    std::error_code error;
    std::filesystem::create_directories(deep, error);
    if (error) GTEST_SKIP() << "cannot make the folders: " << error.message();
    const bytes content = pattern251(3000);
    const std::string path =
        dir.write((deep / "file").lexically_relative(dir.path).string(), content);
    ASSERT_GT(path.size(), 300u);

    const tool_run run = run_tool({path});
    expect_status_and_line(run, "long path");
    EXPECT_EQ(run.output, line_of(content));
}

TEST(ToolBadInput, NonAsciiBytesInThePathReachTheFile) {
    temp_dir dir;
    const bytes content = pattern251(500);
    // Latin-1 e-acute, and the two UTF-8 bytes of the same letter.
    for (const std::string& name : {std::string("caf\xE9.txt"), std::string("caf\xC3\xA9.txt")}) {
        const std::string path = dir.file(name);
        ASSERT_TRUE(write_narrow(path, content));
        const tool_run run = run_tool({path});
        expect_status_and_line(run, "non-ASCII");
        EXPECT_EQ(run.output, line_of(content)) << "non-ASCII name";
    }
}

TEST(ToolBadInput, TheNullDeviceReadsAsAnEmptyFile) {
    const tool_run run = run_tool({null_device});
    expect_status_and_line(run, null_device);
    EXPECT_EQ(run.output, line_of({}));
}
