// quillcore called from a Microsoft-ABI program (callers/msvc_caller.c,
// linked by lld-link against quillcore.lib alone), run as a process: its
// output is checked against the fingerprint table and the names table.
#include "support/id_text.h"
#include "support/temp_dir.h"
#include "support/vectors.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace testing_support;
using tool_testing::run_tool;
using tool_testing::run_tool_unicode;
using tool_testing::tool_run;

namespace {

// The caller's second line for a case: its id pair.
std::string expected_ids(const chain_case& c) {
    return documented_id_text(c.d11_first32_hex.substr(0, 32)) + " " +
           documented_id_text(c.d11_first32_hex.substr(32)) + "\n";
}

} // namespace

TEST(LibraryMsvcCaller, PrintsFingerprintsAndIds) {
    temp_dir dir;
    const std::vector<chain_case> cases = read_chain_cases();
    ASSERT_FALSE(cases.empty());
    int run_cases = 0;
    for (const chain_case& c : cases) {
        if (c.message.size() > 1000) continue; // the caller's command-line limit
        const tool_run run = run_tool({dir.write(c.name, c.message), to_hex(c.message)});
        ASSERT_TRUE(run.finished) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.output,
                  "1 " + c.fingerprint + "\n1 " + c.fingerprint + "\n" + expected_ids(c))
            << c.name;
        ++run_cases;
    }
    EXPECT_GE(run_cases, 3);
}

TEST(LibraryMsvcCaller, MissingFileGivesZeroAndEmptyText) {
    temp_dir dir;
    const std::vector<chain_case> cases = read_chain_cases();
    const auto empty = std::find_if(cases.begin(), cases.end(),
                                    [](const chain_case& c) { return c.message.empty(); });
    ASSERT_NE(empty, cases.end());
    const tool_run run = run_tool({dir.file("missing"), ""});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "0 \n0 \n" + expected_ids(*empty));
}

TEST(LibraryMsvcCaller, GetHashWTakesNamesInAnyScript) {
    // get_hash gets the names the code page holds; get_hash_w every name.
    temp_dir dir;
    const std::vector<named_file> files = read_named_files();
    ASSERT_FALSE(files.empty());
    const std::vector<std::string> paths = dir.write_named_files(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const tool_run run = run_tool_unicode({paths[i], to_hex(files[i].contents)});
        ASSERT_TRUE(run.finished) << files[i].name;
        EXPECT_EQ(run.status, 0) << files[i].name;
        const std::string line = "1 " + files[i].fingerprint + "\n";
        const std::size_t second_line = run.output.find('\n') + 1;
        if (files[i].in_code_page_1252) {
            EXPECT_EQ(run.output.substr(0, second_line), line) << files[i].name;
        }
        EXPECT_EQ(run.output.substr(second_line, line.size()), line) << files[i].name;
    }
}
