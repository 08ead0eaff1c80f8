// Each block function the build has, reached through the engine's table, and
// the dispatched engine as one more row (support/engine_rows.h): whole
// messages (the NIST vectors, the padding edges, every split) through the
// engine's buffering with that row, single blocks read where they stand or
// from the record's own buffer, and, for every row after the portable one,
// the record block for block the same as the portable function leaves it.
// Also: the dispatched engine runs the table's last usable entry.
#include "support/engine_cases.h"
#include "support/engine_rows.h"
#include "support/vectors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <random>
#include <string>

using namespace testing_support;

namespace {

const engine_row portable = engine_row_at(0);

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

void fill_random(unsigned char* p, std::size_t n, std::mt19937& rng) {
    for (std::size_t i = 0; i < n; ++i)
        p[i] = static_cast<unsigned char>(rng());
}

// Every row, the portable one included.
class EngineRow : public engine_row_test {};

// The rows after the portable one, each against it.
class EngineRowAgainstPortable : public engine_row_test {};

} // namespace

TEST(DispatchedEngine, RunsTheTablesLastUsableEntry) {
    ASSERT_GE(sha512_block_table_length, 1u);
    // The fallback for every processor, and for a hash before the choice.
    EXPECT_EQ(sha512_block_table[0].run, sha512_block_portable);
    EXPECT_TRUE(sha512_block_table[0].usable());

    std::size_t last_usable = 0;
    std::string report;
    for (std::size_t i = 0; i < sha512_block_table_length; ++i) {
        const sha512_block_entry& entry = sha512_block_table[i];
        if (entry.usable()) last_usable = i;
        report += std::string(entry.name) + (entry.usable() ? " (usable)" : " (not usable)") +
                  (&entry == &sha512_chosen_entry() ? " chosen" : "") + "; ";
    }
    EXPECT_EQ(&sha512_chosen_entry(), &sha512_block_table[last_usable]) << report;
    std::cout << "block functions, least preferred first: " << report << "\n";
    RecordProperty("block_functions", report);
}

TEST_P(EngineRow, BlockInPlaceEqualsACopyElsewhereAndIsOnlyRead) {
    std::mt19937 rng(static_cast<unsigned>(7 + GetParam()));
    for (int round = 0; round < 2000; ++round) {
        const sha512_context start = random_record(rng);
        // The buffer's bytes as the block, once in the buffer itself and
        // once elsewhere, at every offset modulo 16.
        unsigned char storage[128 + 16];
        unsigned char* block = storage + round % 16;
        std::memcpy(block, start.buffer, 128);

        sha512_context in_place = start;
        row_transform(row, &in_place, in_place.buffer);
        sha512_context elsewhere = start;
        row_transform(row, &elsewhere, block);
        ASSERT_EQ(std::memcmp(&in_place, &elsewhere, sizeof elsewhere), 0) << "round " << round;
        ASSERT_EQ(std::memcmp(block, start.buffer, 128), 0) << "the block must only be read";
    }
}

TEST_P(EngineRowAgainstPortable, SingleBlocksMatchPortable) {
    std::mt19937 rng(static_cast<unsigned>(20240601 + GetParam()));
    for (int round = 0; round < 2000; ++round) {
        const sha512_context start = random_record(rng);
        unsigned char storage[128 + 16];
        unsigned char* block = storage + round % 16;
        fill_random(block, 128, rng);

        sha512_context expected = start;
        sha512_block_portable(&expected, block);
        sha512_context actual = start;
        row_transform(row, &actual, block);
        // State, untouched counter and the schedule's last 16 words W64..W79.
        ASSERT_EQ(std::memcmp(&actual, &expected, sizeof expected), 0) << "round " << round;

        expected = start;
        sha512_block_portable(&expected, expected.buffer);
        actual = start;
        row_transform(row, &actual, actual.buffer);
        ASSERT_EQ(std::memcmp(&actual, &expected, sizeof expected), 0)
            << "own buffer, round " << round;
    }
}

// Whole blocks in one update, with nothing buffered before, go to the row's
// multi-block form (or its single-block function once per block) where they
// stand: the state and W64..W79 of the last block in the buffer match the
// portable function's block by block, byte for byte, at every alignment,
// with the blocks only read. Counts cover one and two blocks, odd counts
// (the last block alone) and long runs.
TEST_P(EngineRowAgainstPortable, WholeBlocksOfAnUpdateMatchPortableBlockByBlock) {
    std::mt19937 rng(static_cast<unsigned>(31 + GetParam()));
    for (std::size_t count : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 16u, 33u, 100u}) {
        for (unsigned offset : {0u, 1u, 8u, 13u}) {
            std::vector<unsigned char> storage(128 * count + 16);
            unsigned char* blocks = storage.data() + offset;
            fill_random(blocks, 128 * count, rng);
            const std::vector<unsigned char> before = storage;

            sha512_context start = random_record(rng);
            // Nothing buffered, and no carry out of the low count word.
            start.bit_count[0] = (start.bit_count[0] >> 1) & ~std::uint64_t(1023);
            sha512_context expected = start;
            for (std::size_t i = 0; i < count; ++i)
                sha512_block_portable(&expected, blocks + 128 * i);
            expected.bit_count[0] += 1024 * count;
            sha512_context actual = start;
            row_update(row, &actual, blocks, static_cast<std::uint32_t>(128 * count));
            ASSERT_EQ(std::memcmp(&actual, &expected, sizeof expected), 0)
                << count << " blocks at offset " << offset;
            ASSERT_EQ(storage, before) << "the blocks must only be read";
        }
    }
}

// Updates whose whole blocks reach the multi-block form in runs that start
// right after a buffered block is completed and end exactly on a block
// boundary (nothing left buffered), or one byte short or past it; the record
// afterwards matches the portable function's, buffer included.
TEST_P(EngineRowAgainstPortable, UpdatesEndingOnABlockBoundaryMatchPortable) {
    const bytes message = pattern251(128 * 9 + 1);
    for (std::size_t head : {0u, 1u, 64u, 127u, 128u}) {
        for (std::size_t end : {128u * 9 - 1, 128u * 9, 128u * 9 + 1}) {
            sha512_context expected;
            sha512_init(&expected);
            row_update(portable, &expected, message.data(), static_cast<std::uint32_t>(head));
            row_update(portable, &expected, message.data() + head,
                       static_cast<std::uint32_t>(end - head));
            sha512_context actual;
            sha512_init(&actual);
            row_update(row, &actual, message.data(), static_cast<std::uint32_t>(head));
            row_update(row, &actual, message.data() + head, static_cast<std::uint32_t>(end - head));
            ASSERT_EQ(std::memcmp(&actual, &expected, sizeof expected), 0)
                << "head " << head << ", end " << end;
        }
    }
}

TEST_P(EngineRowAgainstPortable, ChainedBlocksMatchPortable) {
    // A long chain catches a fault that only shows in some states.
    std::mt19937 rng(static_cast<unsigned>(7 + GetParam()));
    sha512_context expected = random_record(rng);
    sha512_context actual = expected;
    for (int round = 0; round < 5000; ++round) {
        sha512_block_portable(&expected, expected.buffer);
        row_transform(row, &actual, actual.buffer);
    }
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof expected), 0);
}

TEST_P(EngineRow, CavpShortAndLongMessages) {
    const std::vector<msg_vector> short_messages = read_msg_vectors("SHA512ShortMsg.rsp");
    ASSERT_EQ(short_messages.size(), 129u);
    EXPECT_TRUE(short_messages.front().message.empty()) << "Len = 0 is the empty message";
    const std::vector<msg_vector> long_messages = read_msg_vectors("SHA512LongMsg.rsp");
    ASSERT_EQ(long_messages.size(), 128u);
    for (const auto* vectors : {&short_messages, &long_messages})
        for (const msg_vector& v : *vectors)
            EXPECT_EQ(to_hex(row_digest(row, v.message)), v.digest_hex)
                << "length " << v.message.size();
}

TEST_P(EngineRow, CavpMonteCarlo) {
    const monte_vectors monte = read_monte_vectors("SHA512Monte.rsp");
    ASSERT_EQ(monte.seed.size(), 64u);
    ASSERT_EQ(monte.checkpoints.size(), 100u);
    bytes seed = monte.seed;
    for (std::size_t j = 0; j < 100; ++j) {
        const bytes md =
            monte_carlo_checkpoint(seed, [&](const unsigned char* data, std::size_t n) {
                return row_digest(row, data, n);
            });
        ASSERT_EQ(to_hex(md), monte.checkpoints[j]) << "checkpoint " << j;
        seed = md;
    }
}

TEST_P(EngineRow, PaddingEdgesMatchPublishedDigests) {
    // The mod-251 cases sit at 111/112, 127/128/129, 239/240 and 255/256.
    int seen = 0;
    for (const chain_case& c : read_chain_cases()) {
        if (c.name.rfind("mod251_", 0) != 0 && c.name != "abc" && c.name != "fips_896bit" &&
            c.name != "empty")
            continue;
        ++seen;
        EXPECT_EQ(to_hex(row_digest(row, c.message)), c.d1_hex) << c.name;
    }
    EXPECT_GE(seen, 12);
}

TEST_P(EngineRow, EveryTwoPieceSplitMatchesPortableInOnePiece) {
    // Every length up to 300 covers both padding edges (111/112, 239/240) and
    // block edges (127/128/129, 255/256); every split point covers heads and
    // tails of every size.
    for (std::size_t length = 0; length <= 300; ++length) {
        const bytes message = pattern251(length);
        const bytes expected = row_digest(portable, message);
        for (std::size_t cut = 0; cut <= length; ++cut)
            ASSERT_EQ(row_digest(row, message, {cut}), expected) << length << " split at " << cut;
    }
}

TEST_P(EngineRow, NamedAndRandomPiecesMatchPortableInOnePiece) {
    for (const piece_shape& s : named_piece_shapes()) {
        const bytes message = pattern251(s.length);
        EXPECT_EQ(row_digest(row, message, s.pieces), row_digest(portable, message)) << s.length;
    }
    std::mt19937 rng(20261213);
    for (int round = 0; round < 200; ++round) {
        const bytes message = pattern251(rng() % 70000);
        const std::vector<std::size_t> pieces = random_pieces(rng, message.size());
        ASSERT_EQ(row_digest(row, message, pieces), row_digest(portable, message))
            << message.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Each, EngineRow, testing::Range<std::size_t>(0, engine_row_count()),
                         engine_row_name);
INSTANTIATE_TEST_SUITE_P(Each, EngineRowAgainstPortable,
                         testing::Range<std::size_t>(1, engine_row_count()), engine_row_name);
