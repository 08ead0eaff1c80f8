// A file larger than 4 GiB: the reading path past 2^32 bytes. The file is
// sparse (a head, a hole, a tail appended past 2^32), so it costs no disk.
#include "file_fingerprint.h"
#include "sha512_private.h"
#include "support/digest.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace testing_support;

namespace {

constexpr std::uint64_t hole_end = (std::uint64_t(1) << 32) + 12345;

// The same bytes fed to the engine from memory, in pieces, through the
// portable block function (the file path uses the one chosen for this
// processor): D12 without files.
std::string chain_from_memory(const bytes& head, const bytes& tail) {
    const sha512_block_entry& portable = sha512_block_table[0];
    sha512_context context;
    sha512_init(&context);
    const auto feed = [&](const unsigned char* data, std::uint64_t n) {
        sha512_update_with(&context, data, static_cast<std::uint32_t>(n), portable);
    };
    feed(head.data(), head.size());
    const bytes zeros(1 << 20);
    for (std::uint64_t at = head.size(); at < hole_end;) {
        const std::uint64_t n = std::min<std::uint64_t>(zeros.size(), hole_end - at);
        feed(zeros.data(), n);
        at += n;
    }
    feed(tail.data(), tail.size());
    bytes digest(64);
    sha512_final_with(digest.data(), &context, portable);
    for (int k = 1; k < 12; ++k)
        digest = sha512_of(digest);
    return to_hex(digest);
}

} // namespace

TEST(LargeFile, FingerprintPastFourGiB) {
    temp_dir dir;
    const bytes head = pattern251(1000);
    const bytes tail = pattern251(777);
    const std::string path = dir.write("large", head);
    std::filesystem::resize_file(path, hole_end);
    std::FILE* out = std::fopen(path.c_str(), "ab");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite(tail.data(), 1, tail.size(), out), tail.size());
    ASSERT_EQ(std::fclose(out), 0);
    ASSERT_EQ(std::filesystem::file_size(path), hole_end + tail.size());

    char text[fingerprint_text_size];
    ASSERT_EQ(compute_file_fingerprint(path.c_str(), text), text + 128);
    EXPECT_EQ(std::string(text), chain_from_memory(head, tail));
}
