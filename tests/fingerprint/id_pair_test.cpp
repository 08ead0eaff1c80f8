// The identifier pair in-process: its alphabet as documented, the byte-to-text
// step, and the shared cases (which the library's export runs too).
#include "id_pair.h"
#include "support/id_pair_cases.h"
#include "support/known_answers.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace testing_support;

TEST(IdAlphabet, IsTheDocumentedOne) {
    // Each of 0-9 and A-F once, in an order of its own that callers rely on.
    EXPECT_STREQ(id_alphabet, QUILL_DOCUMENTED_ID_ALPHABET);
}

TEST(IdPair, PutIdHexByteMapsBothNibbles) {
    const char* const alphabet = QUILL_DOCUMENTED_ID_ALPHABET;
    for (int b = 0; b < 256; ++b) {
        char out[3] = {0, 0, 'x'};
        put_id_hex_byte(static_cast<unsigned char>(b), out);
        EXPECT_EQ(out[0], alphabet[b / 16]) << b;
        EXPECT_EQ(out[1], alphabet[b % 16]) << b;
        EXPECT_EQ(out[2], 'x') << "no terminator";
    }
}

TEST(IdPair, CutFromTheEleventhLink) { expect_pairs_from_the_eleventh_link(derive_id_pair); }

TEST(IdPair, LengthZeroGivesTheFixedPairWhateverTheData) {
    expect_the_fixed_pair_for_length_zero(derive_id_pair);
}

TEST(IdPair, OneChangedByteChangesBothTexts) {
    expect_one_changed_byte_to_change_both(derive_id_pair);
}
