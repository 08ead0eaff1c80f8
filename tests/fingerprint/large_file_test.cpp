// A file larger than 4 GiB: the reading path past 2^32 bytes. The file is
// sparse (a head, a hole, a tail appended past 2^32), so it costs no disk;
// its fingerprint is known in advance (vectors/large_file.tsv), so the test
// reads and hashes the 4 GiB once, through the code under test.
#include "file_fingerprint.h"
#include "support/temp_dir.h"
#include "support/vectors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace testing_support;

TEST(LargeFile, FingerprintPastFourGiB) {
    const large_file_case c = read_large_file_case();
    ASSERT_GT(c.size_before_tail, std::uint64_t(1) << 32) << c.name;
    temp_dir dir;
    const std::string path = dir.write("large", c.head);
    std::filesystem::resize_file(path, c.size_before_tail);
    std::FILE* out = std::fopen(path.c_str(), "ab");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite(c.tail.data(), 1, c.tail.size(), out), c.tail.size());
    ASSERT_EQ(std::fclose(out), 0);
    ASSERT_EQ(std::filesystem::file_size(path), c.size_before_tail + c.tail.size());

    char text[fingerprint_text_size];
    ASSERT_EQ(compute_file_fingerprint(path.c_str(), text), text + 128);
    EXPECT_EQ(std::string(text), c.fingerprint);
}
