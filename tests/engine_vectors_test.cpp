// The NIST CAVP SHA-512 vectors, read from the shared vectors folder.
#include "sha512.h"
#include "support/digest.h"
#include "support/engine_cases.h"
#include "support/vectors.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

void expect_all_match(const std::vector<msg_vector>& vectors) {
    for (const msg_vector& v : vectors) {
        EXPECT_EQ(to_hex(sha512_of(v.message)), v.digest_hex) << "length " << v.message.size();
    }
}

} // namespace

TEST(CavpVectors, ShortMessages) {
    const std::vector<msg_vector> vectors = read_msg_vectors("SHA512ShortMsg.rsp");
    ASSERT_EQ(vectors.size(), 129u);
    EXPECT_TRUE(vectors.front().message.empty()) << "Len = 0 is the empty message";
    expect_all_match(vectors);
}

TEST(CavpVectors, LongMessages) {
    const std::vector<msg_vector> vectors = read_msg_vectors("SHA512LongMsg.rsp");
    ASSERT_EQ(vectors.size(), 128u);
    expect_all_match(vectors);
}

TEST(CavpVectors, MonteCarlo) {
    const monte_vectors monte = read_monte_vectors("SHA512Monte.rsp");
    ASSERT_EQ(monte.seed.size(), 64u);
    ASSERT_EQ(monte.checkpoints.size(), 100u);
    bytes seed = monte.seed;
    for (std::size_t j = 0; j < 100; ++j) {
        const bytes md = monte_carlo_checkpoint(
            seed, [](const unsigned char* data, std::size_t n) { return sha512_of(data, n); });
        ASSERT_EQ(to_hex(md), monte.checkpoints[j]) << "checkpoint " << j;
        seed = md;
    }
}

TEST(CavpVectors, FipsExamplesAsText) {
    // The FIPS 180-2 examples through the text output, not only the raw bytes.
    int seen = 0;
    for (const chain_case& c : read_chain_cases()) {
        if (c.name != "abc" && c.name != "fips_896bit" && c.name != "empty") continue;
        ++seen;
        sha512_context context;
        sha512_init(&context);
        sha512_update(&context, c.message.data(), static_cast<std::uint32_t>(c.message.size()));
        char text[sha512_text_size];
        ASSERT_EQ(sha512_finish(&context, text, nullptr), text + 128);
        EXPECT_EQ(std::string(text), c.d1_hex) << c.name;
    }
    EXPECT_EQ(seen, 3);
}
