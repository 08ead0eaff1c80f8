// The library and the console tool give the same text for the same file: the
// line quillsum prints is get_hash's text and a line end, or an empty line
// where get_hash returns 0.
#include "quillcore.h"

#include "library/loader.h"
#include "support/temp_dir.h"
#include "support/vectors.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(LibraryAndTool, SameTextForTheSameFile) {
    loaded_library library(QUILLCORE_PATH);
    ASSERT_NE(library.handle, nullptr) << last_load_error();
    const auto library_get_hash =
        reinterpret_cast<decltype(&get_hash)>(find_export(library.handle, "get_hash"));
    ASSERT_NE(library_get_hash, nullptr);

    temp_dir dir;
    std::vector<std::string> paths;
    for (const chain_case& c : read_chain_cases())
        if (c.name == "empty" || c.name == "abc" || c.name == "mod251_129" ||
            c.name == "fips_896bit")
            paths.push_back(dir.write(c.name, c.message));
    ASSERT_EQ(paths.size(), 4u);
    paths.push_back(dir.file("missing"));

    for (const std::string& path : paths) {
        char text[129];
        const bool filled = library_get_hash(path.c_str(), text) != 0;
        EXPECT_EQ(filled, path != paths.back()) << path;
        const tool_testing::tool_run run = tool_testing::run_tool({path});
        ASSERT_TRUE(run.finished) << path;
        EXPECT_EQ(run.output, std::string(text) + tool_testing::line_end()) << path;
    }
}
