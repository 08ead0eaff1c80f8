// quillsum.exe's own splitting of its command line, through the process.
#include "support/vectors.h"
#include "support/temp_dir.h"
#include "support/run_program.h"

#include <gtest/gtest.h>
#include <windows.h>

using namespace testing_support;
using namespace tool_testing;

namespace {

const std::string abc_line = chain_case_named("abc").fingerprint + "\r\n";

struct line_case {
    std::string tail;
    std::string output;
};

} // namespace

TEST(ToolCommandLine, SplitsTheRawCommandLine) {
    temp_dir dir;
    dir.write("a file.txt", {'a', 'b', 'c'});
    dir.write("x.txt", {'a', 'b', 'c'});
    const std::string folder = dir.path.string();
    const line_case cases[] = {
        {"\"" + folder + "\\a file.txt\"", abc_line},
        {"\"" + folder + "\\a \"file.txt", abc_line},
        {folder + "\\a\" \"file.txt", abc_line},
        {"\t " + folder + "\\x.txt\t\"" + folder + "\\missing\"", abc_line},
        {"\"\" " + folder + "\\x.txt", "\r\n"},
        // Unquoted, the blank ends the path.
        {folder + "\\a file.txt", "\r\n"},
        {folder + "\\*.txt", "\r\n"},
        {folder + "\\?.txt", "\r\n"},
        {"\"" + folder + "\\*\"", "\r\n"},
        // Two backslashes stay two; Windows takes them as one separator.
        {folder + "\\\\x.txt", abc_line},
    };
    for (const line_case& c : cases) {
        const tool_run run = run_tool_command_line(c.tail);
        EXPECT_TRUE(run.finished) << c.tail;
        EXPECT_EQ(run.status, 1) << c.tail;
        EXPECT_EQ(run.output, c.output) << c.tail;
    }
}

TEST(ToolCommandLine, TestsRunUnderAWesternCodePage) {
    // The names tests stand for most Western machines, where the ANSI code
    // page is 1252 (Wine takes it from the locale, C.UTF-8 here).
    EXPECT_EQ(GetACP(), 1252u);
}

TEST(ToolCommandLine, NothingAfterTheNameIsNoArgument) {
    for (const char* tail : {"", "  \t "}) {
        const tool_run run = run_tool_command_line(tail);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "") << "[" << tail << "]";
    }
}
