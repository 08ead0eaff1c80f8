// The engine's own behaviours beyond what each block function's row covers
// (engine_blocks_test.cpp): the counter's carry, output rules, and what is
// cleared.
#include "sha512_private.h"
#include "support/digest.h"
#include "support/vectors.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace testing_support;

namespace {

bool all_zero(const void* p, std::size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

} // namespace

TEST(EngineCounter, CarryIntoHighWord) {
    sha512_context context;
    sha512_init(&context);
    context.bit_count[0] = ~std::uint64_t(0) - 7; // 2^64 - 8
    const unsigned char one = 'x';
    sha512_update(&context, &one, 1);
    EXPECT_EQ(context.bit_count[0], 0u);
    EXPECT_EQ(context.bit_count[1], 1u);

    sha512_init(&context);
    context.bit_count[0] = ~std::uint64_t(0) - 1023; // 2^64 - 1024
    context.bit_count[1] = 5;
    const bytes block = pattern251(128);
    sha512_update(&context, block.data(), 128);
    EXPECT_EQ(context.bit_count[0], 0u);
    EXPECT_EQ(context.bit_count[1], 6u);
}

TEST(EngineCounter, PaddingCarriesTheFull128BitLength) {
    // A record that has absorbed exactly 2^64 bits: the padding block is 0x80,
    // zeros, and the length 1 * 2^64 as 128 bits big-endian.
    sha512_context context;
    sha512_init(&context);
    context.bit_count[0] = 0;
    context.bit_count[1] = 1;
    sha512_context expected = context;

    unsigned char block[128] = {0x80};
    block[119] = 1; // the high word's lowest byte
    sha512_transform(&expected, block);

    sha512_pad(&context);
    EXPECT_EQ(std::memcmp(context.state, expected.state, sizeof context.state), 0);
}

TEST(EngineRecord, ZeroLengthUpdateLeavesRecordUnchanged) {
    for (std::size_t fill : {0, 1, 127, 128, 300}) {
        const bytes message = pattern251(fill);
        sha512_context context;
        sha512_init(&context);
        sha512_update(&context, message.data(), static_cast<std::uint32_t>(fill));
        sha512_context before;
        std::memcpy(&before, &context, sizeof context);
        sha512_update(&context, nullptr, 0);
        sha512_update(&context, message.data(), 0);
        EXPECT_EQ(std::memcmp(&before, &context, sizeof context), 0) << fill;
    }
}

TEST(EngineRecord, InitIgnoresNullAndResetsAnyRecord) {
    sha512_init(nullptr);
    sha512_context dirty;
    std::memset(&dirty, 0xA5, sizeof dirty);
    sha512_init(&dirty);
    sha512_context clean;
    sha512_init(&clean);
    EXPECT_EQ(std::memcmp(&dirty, &clean, sizeof clean), 0);
    EXPECT_TRUE(all_zero(clean.buffer, sizeof clean.buffer));
}

TEST(EngineRecord, FinishingClearsTheWholeRecord) {
    const bytes message = pattern251(200);
    for (int way = 0; way < 4; ++way) {
        sha512_context context;
        sha512_init(&context);
        sha512_update(&context, message.data(), 200);
        unsigned char digest[64];
        char text[sha512_text_size];
        switch (way) {
        case 0:
            sha512_final(digest, &context);
            break;
        case 1:
            sha512_final(nullptr, &context);
            break;
        case 2:
            sha512_finish(&context, text, nullptr);
            break;
        case 3:
            sha512_finish(&context, nullptr, nullptr);
            break;
        }
        EXPECT_TRUE(all_zero(&context, sizeof context)) << "way " << way;
    }
}

TEST(EngineOutput, FinishWritesExactlyItsOutputs) {
    const bytes message = pattern251(1000);
    const bytes expected = sha512_of(message);

    unsigned char raw[64 + 16];
    char text[sha512_text_size + 16];
    std::memset(raw, 0xEE, sizeof raw);
    std::memset(text, 0xEE, sizeof text);
    const bytes untouched = message;

    sha512_context context;
    sha512_init(&context);
    sha512_update(&context, message.data(), 1000);
    char* end = sha512_finish(&context, text, raw);

    EXPECT_EQ(end, text + 128);
    EXPECT_EQ(*end, '\0');
    EXPECT_EQ(std::string(text), to_hex(expected));
    EXPECT_EQ(bytes(raw, raw + 64), expected);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(raw[64 + i], 0xEE) << "raw guard " << i;
        EXPECT_EQ(static_cast<unsigned char>(text[sha512_text_size + i]), 0xEE)
            << "text guard " << i;
    }
    EXPECT_EQ(message, untouched) << "the caller's bytes must only be read";

    sha512_init(&context);
    EXPECT_EQ(sha512_finish(&context, nullptr, raw), nullptr);
    EXPECT_EQ(to_hex(raw, 64), to_hex(sha512_of(nullptr, 0)));
}

TEST(EngineOutput, FinalWithDigestMatchesFinish) {
    const bytes message = pattern251(77);
    sha512_context context;
    sha512_init(&context);
    sha512_update(&context, message.data(), 77);
    unsigned char digest[64];
    sha512_final(digest, &context);
    EXPECT_EQ(bytes(digest, digest + 64), sha512_of(message));
}

TEST(EngineOutput, PublishedExamplesAsText) {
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
