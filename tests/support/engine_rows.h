// The rows of the engine's per-function tests: each entry of the engine's
// table, reached through the table itself in its order (the portable
// function is row 0), and then the dispatched engine, the public calls
// through the entry chosen for this processor. A row hashes single blocks,
// absorbs a message and gives its digest.
#ifndef QUILL_TESTS_ENGINE_ROWS_H
#define QUILL_TESTS_ENGINE_ROWS_H

#include "sha512_private.h"
#include "support/hex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

struct engine_row {
    const char* name;
    // The table entry, or null for the dispatched engine.
    const sha512_block_entry* entry;
};

inline std::size_t engine_row_count() { return sha512_block_table_length + 1; }

inline engine_row engine_row_at(std::size_t index) {
    if (index < sha512_block_table_length)
        return {sha512_block_table[index].name, &sha512_block_table[index]};
    return {"dispatched", nullptr};
}

// One block, as sha512_transform hashes it.
inline void row_transform(const engine_row& row, sha512_context* context,
                          const unsigned char* block) {
    if (row.entry)
        row.entry->run(context, block);
    else
        sha512_transform(context, block);
}

inline void row_update(const engine_row& row, sha512_context* context, const void* data,
                       std::uint32_t length) {
    if (row.entry)
        sha512_update_with(context, data, length, *row.entry);
    else
        sha512_update(context, data, length);
}

// The digest; the dispatched engine gives it through sha512_finish.
inline bytes row_finish(const engine_row& row, sha512_context* context) {
    bytes digest(64);
    if (row.entry)
        sha512_final_with(digest.data(), context, *row.entry);
    else
        sha512_finish(context, nullptr, digest.data());
    return digest;
}

// The message's digest through the row, fed in pieces of the given lengths
// (the last piece takes the rest), with a null zero-length update after
// every piece but the last.
inline bytes row_digest(const engine_row& row, const unsigned char* data, std::size_t length,
                        const std::vector<std::size_t>& pieces = {}) {
    sha512_context context;
    sha512_init(&context);
    std::size_t at = 0;
    for (std::size_t n : pieces) {
        n = std::min(n, length - at);
        row_update(row, &context, data + at, static_cast<std::uint32_t>(n));
        row_update(row, &context, nullptr, 0);
        at += n;
    }
    row_update(row, &context, data + at, static_cast<std::uint32_t>(length - at));
    return row_finish(row, &context);
}

inline bytes row_digest(const engine_row& row, const bytes& message,
                        const std::vector<std::size_t>& pieces = {}) {
    return row_digest(row, message.data(), message.size(), pieces);
}

// A test over the rows, its parameter the row's index. A row whose block
// function this processor cannot run is skipped.
class engine_row_test : public testing::TestWithParam<std::size_t> {
  protected:
    void SetUp() override {
        if (row.entry && !row.entry->usable())
            GTEST_SKIP() << "this processor lacks what " << row.name << " needs";
    }
    const engine_row row = engine_row_at(GetParam());
};

inline std::string engine_row_name(const testing::TestParamInfo<std::size_t>& info) {
    return engine_row_at(info.param).name;
}

} // namespace testing_support

#endif
