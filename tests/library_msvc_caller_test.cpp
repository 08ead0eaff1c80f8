// quillcore called from a Microsoft-ABI program (library_support/msvc_caller.c,
// linked by lld-link against quillcore.lib alone), run as a process: its
// output is checked against the fingerprint table.
#include "support/id_text.h"
#include "support/temp_dir.h"
#include "support/vectors.h"
#include "tool_support/run_tool.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace testing_support;
using tool_testing::run_tool;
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
        EXPECT_EQ(run.output, "1 " + c.fingerprint + "\n" + expected_ids(c)) << c.name;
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
    EXPECT_EQ(run.output, "0 \n" + expected_ids(*empty));
}
