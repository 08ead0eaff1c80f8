// The identifier pair: shape, alphabet, and the link of the chain it is cut from.
#include "id_pair.h"
#include "support/digest.h"
#include "support/vectors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace testing_support;

namespace {

std::string expected_id_text(const std::string& hex32) {
    return id_text_from_hex(hex32, id_alphabet);
}

void expect_id_shape(const char* text) {
    EXPECT_EQ(std::strlen(text), 36u);
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(text[i], '-') << i;
        else
            EXPECT_NE(std::strchr(id_alphabet, text[i]), nullptr) << i << " '" << text[i] << "'";
    }
}

} // namespace

TEST(IdAlphabet, HoldsEachHexCharacterOnceInItsOwnOrder) {
    const std::string alphabet = id_alphabet;
    ASSERT_EQ(alphabet.size(), 16u);
    EXPECT_EQ(std::set<char>(alphabet.begin(), alphabet.end()),
              (std::set<char>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D',
                              'E', 'F'}));
    EXPECT_NE(alphabet, "0123456789ABCDEF");
}

TEST(IdPair, PutIdHexByteMapsBothNibbles) {
    for (int b = 0; b < 256; ++b) {
        char out[3] = {0, 0, 'x'};
        put_id_hex_byte(static_cast<unsigned char>(b), out);
        EXPECT_EQ(out[0], id_alphabet[b >> 4]) << b;
        EXPECT_EQ(out[1], id_alphabet[b & 15]) << b;
        EXPECT_EQ(out[2], 'x') << "no terminator";
    }
}

TEST(IdPair, CutFromTheEleventhLinkOfTheSharedCases) {
    const std::vector<chain_case> cases = read_chain_cases();
    ASSERT_EQ(cases.size(), 17u);
    for (const chain_case& c : cases) {
        char first[37 + 4], second[37 + 4];
        std::memset(first, 0x5A, sizeof first);
        std::memset(second, 0x5A, sizeof second);
        derive_id_pair(c.message.data(), static_cast<std::uint32_t>(c.message.size()), first,
                       second);
        expect_id_shape(first);
        expect_id_shape(second);
        EXPECT_EQ(std::string(first), expected_id_text(c.d11_first32_hex.substr(0, 32))) << c.name;
        EXPECT_EQ(std::string(second), expected_id_text(c.d11_first32_hex.substr(32, 32)))
            << c.name;
        EXPECT_NE(std::string(first), std::string(second)) << c.name;
        EXPECT_EQ(first[37], 0x5A) << "nothing past the NUL";
        EXPECT_EQ(second[37], 0x5A) << "nothing past the NUL";
        // Not the fingerprint's link: D12 starts differently.
        EXPECT_NE(std::string(first), expected_id_text(c.fingerprint.substr(0, 32))) << c.name;
    }
}

TEST(IdPair, EmptyInputNeverReadsTheData) {
    char a1[37], a2[37], b1[37], b2[37];
    derive_id_pair(nullptr, 0, a1, a2);
    const unsigned char junk[4] = {1, 2, 3, 4};
    derive_id_pair(junk, 0, b1, b2);
    EXPECT_STREQ(a1, b1);
    EXPECT_STREQ(a2, b2);
    const bytes d11 = iterate({}, 11);
    EXPECT_EQ(std::string(a1), expected_id_text(to_hex(d11.data(), 16)));
    EXPECT_EQ(std::string(a2), expected_id_text(to_hex(d11.data() + 16, 16)));
}

TEST(IdPair, OneChangedByteChangesBothTexts) {
    bytes message = pattern251(300);
    char a1[37], a2[37], b1[37], b2[37], c1[37], c2[37];
    derive_id_pair(message.data(), 300, a1, a2);
    derive_id_pair(message.data(), 300, c1, c2);
    EXPECT_STREQ(a1, c1);
    EXPECT_STREQ(a2, c2);
    for (std::size_t at : {0u, 150u, 299u}) {
        bytes changed = message;
        changed[at] ^= 1;
        derive_id_pair(changed.data(), 300, b1, b2);
        EXPECT_STRNE(a1, b1) << at;
        EXPECT_STRNE(a2, b2) << at;
    }
}
