// Id texts as documented for callers, built from hex digits and the
// documented alphabet, never from the code under test.
#ifndef QUILL_TESTS_ID_TEXT_H
#define QUILL_TESTS_ID_TEXT_H

#include "support/hex.h"
#include "support/known_answers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace testing_support {

// 16 digest bytes given as 32 hex digits, written as an id text.
inline std::string documented_id_text(const std::string& hex32) {
    return id_text_from_hex(hex32, QUILL_DOCUMENTED_ID_ALPHABET);
}

// 36 characters in 8-4-4-4-12 groups from the documented alphabet, then a NUL.
inline void expect_id_shape(const char* text, const std::string& what) {
    EXPECT_EQ(std::strlen(text), 36u) << what;
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(text[i], '-') << what << " at " << i;
        else
            EXPECT_NE(std::strchr(QUILL_DOCUMENTED_ID_ALPHABET, text[i]), nullptr)
                << what << " at " << i << ": '" << text[i] << "'";
    }
}

} // namespace testing_support

#endif
