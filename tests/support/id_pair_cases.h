// The identifier pair's cases, one table run through every way of reaching
// it: derive_id_pair in-process and get_id through the library's export.
// Expected texts are built from the documented alphabet, never from the code's.
#ifndef QUILL_TESTS_ID_PAIR_CASES_H
#define QUILL_TESTS_ID_PAIR_CASES_H

#include "support/digest.h"
#include "support/id_text.h"
#include "support/vectors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace testing_support {

struct id_pair_texts {
    std::string first, second;
};

// The pair of a chain link: bytes 0-15 and 16-31.
inline id_pair_texts documented_pair_of_link(const bytes& digest) {
    const std::string hex = to_hex(digest);
    return {documented_id_text(hex.substr(0, 32)), documented_id_text(hex.substr(32, 32))};
}

// `derive(data, length, first, second)` is the function under test. Each
// output buffer has guard bytes past its 37 that must stay untouched.
template <typename derive_function>
id_pair_texts pair_from(derive_function derive, const void* data, std::size_t length) {
    constexpr unsigned char guard = 0x5A;
    char first[37 + 4], second[37 + 4];
    std::memset(first, guard, sizeof first);
    std::memset(second, guard, sizeof second);
    derive(data, static_cast<std::uint32_t>(length), first, second);
    for (std::size_t i = 37; i < sizeof first; ++i) {
        EXPECT_EQ(static_cast<unsigned char>(first[i]), guard) << "past the first text's NUL";
        EXPECT_EQ(static_cast<unsigned char>(second[i]), guard) << "past the second text's NUL";
    }
    expect_id_shape(first, "first");
    expect_id_shape(second, "second");
    return {first, second};
}

// The shared chain table, and chains computed here: the pair comes from the
// eleventh link (D11), not the fingerprint's twelfth, in two distinct texts.
template <typename derive_function>
void expect_pairs_from_the_eleventh_link(derive_function derive) {
    const std::vector<chain_case> cases = read_chain_cases();
    ASSERT_FALSE(cases.empty());
    for (const chain_case& c : cases) {
        const id_pair_texts got = pair_from(derive, c.message.data(), c.message.size());
        EXPECT_EQ(got.first, documented_id_text(c.d11_first32_hex.substr(0, 32))) << c.name;
        EXPECT_EQ(got.second, documented_id_text(c.d11_first32_hex.substr(32, 32))) << c.name;
        EXPECT_NE(got.first, got.second) << c.name;
        EXPECT_NE(got.first, documented_id_text(c.fingerprint.substr(0, 32))) << c.name;
    }
    for (std::size_t length : {1u, 64u, 128u, 1000u, 16385u}) {
        const bytes message = pattern251(length);
        const id_pair_texts got = pair_from(derive, message.data(), length);
        const id_pair_texts d11 = documented_pair_of_link(iterate(message, 11));
        const id_pair_texts d12 = documented_pair_of_link(iterate(message, 12));
        EXPECT_EQ(got.first, d11.first) << length;
        EXPECT_EQ(got.second, d11.second) << length;
        EXPECT_NE(got.first, d12.first) << length;
        EXPECT_NE(got.second, d12.second) << length;
    }
}

// Length 0 never reads the data: null and any bytes give the pair of the
// empty message's chain.
template <typename derive_function>
void expect_the_fixed_pair_for_length_zero(derive_function derive) {
    const id_pair_texts expected = documented_pair_of_link(iterate({}, 11));
    const id_pair_texts from_null = pair_from(derive, nullptr, 0);
    EXPECT_EQ(from_null.first, expected.first);
    EXPECT_EQ(from_null.second, expected.second);
    const unsigned char bytes_not_read[] = {1, 2, 3};
    const id_pair_texts from_bytes = pair_from(derive, bytes_not_read, 0);
    EXPECT_EQ(from_bytes.first, expected.first);
    EXPECT_EQ(from_bytes.second, expected.second);
}

// The same bytes give the same pair; one changed byte anywhere changes both
// texts; the caller's bytes are only read.
template <typename derive_function>
void expect_one_changed_byte_to_change_both(derive_function derive) {
    const bytes message = pattern251(300);
    const bytes untouched = message;
    const id_pair_texts original = pair_from(derive, message.data(), message.size());
    const id_pair_texts again = pair_from(derive, message.data(), message.size());
    EXPECT_EQ(again.first, original.first);
    EXPECT_EQ(again.second, original.second);
    for (std::size_t at : {0u, 127u, 128u, 299u}) {
        bytes changed = message;
        changed[at] ^= 0x01;
        const id_pair_texts other = pair_from(derive, changed.data(), changed.size());
        EXPECT_NE(other.first, original.first) << at;
        EXPECT_NE(other.second, original.second) << at;
    }
    EXPECT_EQ(message, untouched) << "the caller's bytes are only read";
}

} // namespace testing_support

#endif
