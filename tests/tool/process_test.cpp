// The built quillsum as a process, on both targets: the exact bytes of its
// output line and its exit status. It runs without a console or terminal
// here, so its key wait ends at once.
#include "support/temp_dir.h"
#include "support/vectors.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace testing_support;
using namespace tool_testing;

namespace {

// The line end differs between the targets, "\n" natively and "\r\n" for the Windows program, so
// expected output is built from line_end() and never spelled out here.
std::string fingerprint_line(const std::string& fingerprint) { return fingerprint + line_end(); }

// Status 1 is expected of every run, whether or not the path could be read, so only the output
// tells the two apart. The checks don't stop the test, and `what` names the case in a loop.
void expect_line(const tool_run& run, const std::string& line, const std::string& what) {
    EXPECT_TRUE(run.finished) << what;
    EXPECT_EQ(run.status, 1) << what;
    EXPECT_EQ(run.output, line) << what;
    EXPECT_EQ(run.errors, "") << what;
}

// Looked up during static initialisation, before any test runs, so the lookup must not rely on
// such objects in other source files.
const std::string abc_fingerprint = chain_case_named("abc").fingerprint;

} // namespace

TEST(ToolProcess, PrintsTheSharedCasesAsOneLine) {
    temp_dir dir;
    const std::vector<chain_case> cases = read_chain_cases();
    // With no cases the loop below would check nothing and still pass.
    ASSERT_FALSE(cases.empty());
    for (const chain_case& c : cases) {
        const std::string path = dir.write(c.name, c.message);
        expect_line(run_tool({path}), fingerprint_line(c.fingerprint), c.name);
    }
}

TEST(ToolProcess, NamesInAnyScriptReachTheirOwnFile) {
    // Every file is there at once: the fullwidth name must not find the ASCII one.
    temp_dir dir;
    const std::vector<named_file> files = read_named_files();
    // A fixed count catches a list that was read only in part. The loop then pairs paths[i] with
    // files[i], so the paths must come back in the order of the files.
    ASSERT_EQ(files.size(), 9u);
    const std::vector<std::string> paths = dir.write_named_files(files);
    for (std::size_t i = 0; i < files.size(); ++i)
        expect_line(run_tool_unicode({paths[i]}), fingerprint_line(files[i].fingerprint),
                    files[i].name);
}

TEST(ToolProcess, UnreadablePathsGiveAnEmptyLine) {
    temp_dir dir;
    // A path that can't be read still gives a line end, and so does an empty argument. Only a run
    // with no argument at all prints zero bytes.
    expect_line(run_tool({dir.file("missing.txt")}), line_end(), "missing file");
    expect_line(run_tool({dir.path.string()}), line_end(), "directory");
    expect_line(run_tool({""}), line_end(), "empty path");
}

TEST(ToolProcess, NoArgumentPrintsNothing) {
    const tool_run run = run_tool({});
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "");
}

TEST(ToolProcess, OnlyTheFirstArgumentCounts) {
    temp_dir dir;
    const std::string abc = dir.write("abc", {'a', 'b', 'c'});
    const std::string empty = dir.write("empty", {});
    expect_line(run_tool({abc, empty, dir.file("missing")}), fingerprint_line(abc_fingerprint),
                "readable first");
    // A readable second argument doesn't stand in for a missing first one.
    expect_line(run_tool({dir.file("missing"), abc}), line_end(), "missing first");
}

TEST(ToolProcess, PathWithBlanksIsOneArgument) {
    temp_dir dir;
    // Two blanks in a row show up collapsing as well as splitting: either would name a file that
    // isn't there and give an empty line.
    const std::string path = dir.write("a file  with blanks.txt", {'a', 'b', 'c'});
    expect_line(run_tool({path}), fingerprint_line(abc_fingerprint), path);
}

TEST(ToolProcess, WildcardsArePassedLiterally) {
    // Each pattern would match the one file there if anything expanded it.
    temp_dir dir;
    dir.write("a.txt", {'a', 'b', 'c'});
    for (const char* pattern : {"*", "*.txt", "?.txt", "a.tx?"})
        expect_line(run_tool({dir.file(pattern)}), line_end(), pattern);
}

TEST(ToolProcess, OutputToAFileHoldsTheLine) {
    temp_dir dir;
    const std::string path = dir.write("abc", {'a', 'b', 'c'});
    const std::string output = dir.file("out.txt");
    const tool_run run = run_tool({path}, output);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.status, 1);
    // Binary mode keeps "\r\n" from being turned into "\n" on reading, which would hide the exact
    // bytes.
    std::ifstream in(output, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(written, fingerprint_line(abc_fingerprint));
}
