// Each block function the build has, reached directly through the engine's
// internal list: record for record the same as the portable one, single
// blocks and runs of blocks through its multi-block form, and whole messages
// (the NIST vectors, every split) through the engine's buffering with that
// block function. A function this processor cannot run is skipped.
#include "sha512_blocks.h"
#include "support/digest.h"
#include "support/engine_cases.h"
#include "support/vectors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <random>
#include <string>

using namespace testing_support;

namespace {

std::size_t block_function_count() {
    std::size_t count = 0;
    sha512_block_functions(&count);
    return count;
}

const sha512_block_entry& block_entry(std::size_t index) {
    std::size_t count = 0;
    return sha512_block_functions(&count)[index];
}

std::uint64_t random_word(std::mt19937& rng) { return (std::uint64_t(rng()) << 32) | rng(); }

sha512_context random_record(std::mt19937& rng) {
    sha512_context record;
    for (auto& w : record.state)
        w = random_word(rng);
    record.bit_count[0] = random_word(rng);
    record.bit_count[1] = random_word(rng);
    for (auto& b : record.buffer)
        b = static_cast<unsigned char>(rng());
    return record;
}

// The digest of the message through the engine's update and padding with
// the given block function, fed in pieces of the given lengths (the last
// piece takes the rest).
bytes digest_with(const sha512_block_entry& entry, const unsigned char* data, std::size_t length,
                  const std::vector<std::size_t>& pieces = {}) {
    sha512_context context;
    sha512_init(&context);
    std::size_t at = 0;
    for (std::size_t n : pieces) {
        n = std::min(n, length - at);
        sha512_update_with(&context, data + at, static_cast<std::uint32_t>(n), entry);
        at += n;
    }
    sha512_update_with(&context, data + at, static_cast<std::uint32_t>(length - at), entry);
    sha512_pad_with(&context, entry.run);
    bytes digest(64);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            digest[8 * i + j] = static_cast<unsigned char>(context.state[i] >> (56 - 8 * j));
    return digest;
}

bytes digest_with(const sha512_block_entry& entry, const bytes& message,
                  const std::vector<std::size_t>& pieces = {}) {
    return digest_with(entry, message.data(), message.size(), pieces);
}

class BlockFunction : public testing::TestWithParam<std::size_t> {
  protected:
    void SetUp() override {
        const sha512_block_entry& entry = block_entry(GetParam());
        if (!entry.usable()) GTEST_SKIP() << "this processor lacks what " << entry.name << " needs";
        run = entry.run;
        functions = &entry;
    }
    sha512_block_function run = nullptr;
    const sha512_block_entry* functions = nullptr;
};

std::string block_function_name(const testing::TestParamInfo<std::size_t>& info) {
    return block_entry(info.param).name;
}

} // namespace

TEST(BlockFunctions, PortableFirstAndTheChosenOneIsListedAndUsable) {
    const std::size_t count = block_function_count();
    ASSERT_GE(count, 1u);
    EXPECT_EQ(block_entry(0).run, sha512_block_portable);
    EXPECT_STREQ(block_entry(0).name, "portable");

    const sha512_block_function best = sha512_best_block_function();
    bool listed = false;
    std::string report;
    for (std::size_t i = 0; i < count; ++i) {
        const sha512_block_entry& entry = block_entry(i);
        report += std::string(entry.name) + (entry.usable() ? " (usable)" : " (not usable)") +
                  (entry.run == best ? " chosen" : "") + "; ";
        if (entry.run == best) {
            listed = true;
            EXPECT_TRUE(entry.usable()) << entry.name;
        }
    }
    EXPECT_TRUE(listed);
    std::cout << "block functions: " << report << "\n";
    RecordProperty("block_functions", report);
}

TEST(BlockFunctions, TransformRunsTheChosenOne) {
    std::mt19937 rng(99);
    for (int round = 0; round < 20; ++round) {
        sha512_context via_transform = random_record(rng);
        sha512_context via_best = via_transform;
        unsigned char block[128];
        for (auto& b : block)
            b = static_cast<unsigned char>(rng());
        sha512_transform(&via_transform, block);
        sha512_best_block_function()(&via_best, block);
        ASSERT_EQ(std::memcmp(&via_transform, &via_best, sizeof via_best), 0) << round;
    }
}

TEST_P(BlockFunction, WholeRecordMatchesPortableOnRandomBlocksAndStates) {
    std::mt19937 rng(static_cast<unsigned>(20240601 + GetParam()));
    for (int round = 0; round < 2000; ++round) {
        const sha512_context start = random_record(rng);
        // Blocks at every offset modulo 16, read where they stand.
        unsigned char storage[128 + 16];
        unsigned char* block = storage + round % 16;
        for (int i = 0; i < 128; ++i)
            block[i] = static_cast<unsigned char>(rng());
        unsigned char block_copy[128];
        std::memcpy(block_copy, block, 128);

        sha512_context expected = start;
        sha512_block_portable(&expected, block);
        sha512_context actual = start;
        run(&actual, block);
        // State, untouched counter and the schedule's last 16 words W64..W79.
        ASSERT_EQ(std::memcmp(&actual, &expected, sizeof expected), 0) << "round " << round;
        ASSERT_EQ(std::memcmp(block, block_copy, 128), 0) << "the block must only be read";

        // The record's own buffer as the block.
        expected = start;
        sha512_block_portable(&expected, expected.buffer);
        actual = start;
        run(&actual, actual.buffer);
        ASSERT_EQ(std::memcmp(&actual, &expected, sizeof expected), 0)
            << "own buffer, round " << round;

        // The same single block through the multi-block entry.
        expected = start;
        sha512_block_portable(&expected, block);
        actual = start;
        sha512_run_blocks(&actual, block, 1, *functions);
        ASSERT_EQ(std::memcmp(&actual, &expected, sizeof expected), 0) << "run of 1, " << round;
    }
}

// Runs of whole blocks through the multi-block entry (its own form, or the
// loop for a function without one) against the portable function block by
// block: the state and W64..W79 of the last block in the buffer, byte for
// byte, at every alignment, with the blocks only read. Lengths cover one and
// two blocks, odd counts (the last block alone) and long runs.
TEST_P(BlockFunction, RunsOfBlocksMatchPortableBlockByBlock) {
    std::mt19937 rng(static_cast<unsigned>(31 + GetParam()));
    for (std::size_t count : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 16u, 33u, 100u}) {
        for (unsigned offset : {0u, 1u, 8u, 13u}) {
            std::vector<unsigned char> storage(128 * count + 16);
            unsigned char* blocks = storage.data() + offset;
            for (std::size_t i = 0; i < 128 * count; ++i)
                blocks[i] = static_cast<unsigned char>(rng());
            const std::vector<unsigned char> before = storage;

            const sha512_context start = random_record(rng);
            sha512_context expected = start;
            for (std::size_t i = 0; i < count; ++i)
                sha512_block_portable(&expected, blocks + 128 * i);
            sha512_context actual = start;
            sha512_run_blocks(&actual, blocks, count, *functions);
            ASSERT_EQ(std::memcmp(&actual, &expected, sizeof expected), 0)
                << count << " blocks at offset " << offset;
            ASSERT_EQ(storage, before) << "the blocks must only be read";
        }
    }
}

// Updates whose whole blocks reach the multi-block entry in runs that start
// right after a buffered block is completed and end exactly on a block
// boundary (nothing left buffered), or one byte short or past it; the record
// afterwards matches the portable function's, buffer included.
TEST_P(BlockFunction, UpdatesEndingOnABlockBoundaryMatchPortable) {
    std::size_t count = 0;
    const sha512_block_entry& portable = sha512_block_functions(&count)[0];
    const bytes message = pattern251(128 * 9 + 1);
    for (std::size_t head : {0u, 1u, 64u, 127u, 128u}) {
        for (std::size_t end : {128u * 9 - 1, 128u * 9, 128u * 9 + 1}) {
            if (head > end) continue;
            sha512_context expected;
            sha512_init(&expected);
            sha512_update_with(&expected, message.data(), static_cast<std::uint32_t>(head),
                               portable);
            sha512_update_with(&expected, message.data() + head,
                               static_cast<std::uint32_t>(end - head), portable);
            sha512_context actual;
            sha512_init(&actual);
            sha512_update_with(&actual, message.data(), static_cast<std::uint32_t>(head),
                               *functions);
            sha512_update_with(&actual, message.data() + head,
                               static_cast<std::uint32_t>(end - head), *functions);
            ASSERT_EQ(std::memcmp(&actual, &expected, sizeof expected), 0)
                << "head " << head << ", end " << end;
        }
    }
}

TEST_P(BlockFunction, ChainedBlocksMatchPortable) {
    // A long chain catches a fault that only shows in some states.
    std::mt19937 rng(static_cast<unsigned>(7 + GetParam()));
    sha512_context expected = random_record(rng);
    sha512_context actual = expected;
    for (int round = 0; round < 5000; ++round) {
        sha512_block_portable(&expected, expected.buffer);
        run(&actual, actual.buffer);
    }
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof expected), 0);
}

TEST_P(BlockFunction, CavpShortAndLongMessages) {
    for (const char* name : {"SHA512ShortMsg.rsp", "SHA512LongMsg.rsp"}) {
        const std::vector<msg_vector> vectors = read_msg_vectors(name);
        ASSERT_GE(vectors.size(), 128u) << name;
        for (const msg_vector& v : vectors)
            ASSERT_EQ(to_hex(digest_with(*functions, v.message)), v.digest_hex)
                << name << " length " << v.message.size();
    }
}

TEST_P(BlockFunction, CavpMonteCarlo) {
    const monte_vectors monte = read_monte_vectors("SHA512Monte.rsp");
    ASSERT_EQ(monte.checkpoints.size(), 100u);
    bytes seed = monte.seed;
    for (std::size_t j = 0; j < 100; ++j) {
        const bytes md =
            monte_carlo_checkpoint(seed, [&](const unsigned char* data, std::size_t n) {
                return digest_with(*functions, data, n);
            });
        ASSERT_EQ(to_hex(md), monte.checkpoints[j]) << "checkpoint " << j;
        seed = md;
    }
}

TEST_P(BlockFunction, PaddingEdgesMatchPublishedDigests) {
    int seen = 0;
    for (const chain_case& c : read_chain_cases()) {
        if (c.name.rfind("mod251_", 0) != 0 && c.name != "abc" && c.name != "fips_896bit" &&
            c.name != "empty")
            continue;
        ++seen;
        EXPECT_EQ(to_hex(digest_with(*functions, c.message)), c.d1_hex) << c.name;
    }
    EXPECT_GE(seen, 12);
}

TEST_P(BlockFunction, EveryTwoPieceSplitMatchesTheDispatchedEngine) {
    for (std::size_t length = 0; length <= 300; ++length) {
        const bytes message = pattern251(length);
        const bytes expected = sha512_of(message);
        for (std::size_t cut = 0; cut <= length; ++cut)
            ASSERT_EQ(digest_with(*functions, message, {cut}), expected)
                << length << " split at " << cut;
    }
}

TEST_P(BlockFunction, NamedAndRandomPiecesMatchTheDispatchedEngine) {
    for (const piece_shape& s : named_piece_shapes()) {
        const bytes message = pattern251(s.length);
        EXPECT_EQ(digest_with(*functions, message, s.pieces), sha512_of(message)) << s.length;
    }
    std::mt19937 rng(20261213);
    for (int round = 0; round < 50; ++round) {
        const bytes message = pattern251(rng() % 70000);
        const std::vector<std::size_t> pieces = random_pieces(rng, message.size());
        ASSERT_EQ(digest_with(*functions, message, pieces), sha512_of(message)) << message.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Each, BlockFunction,
                         testing::Range<std::size_t>(0, block_function_count()),
                         block_function_name);
