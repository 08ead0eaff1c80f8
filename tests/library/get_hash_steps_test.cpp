// get_hash's own steps, with the fingerprint derivations replaced: above all
// the file that passes the check and then cannot be opened for reading (gone
// or locked in between, or the stream table full).
#include "quillcore.h"

#include "library/fake_fingerprint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

namespace {

constexpr char guard = 0x5A;

struct step_case {
    const char* name;
    int probe_result;
    bool reading_open_succeeds;
    // What get_hash must do: compute (or not), and give a fingerprint.
    int computes;
    bool fingerprint;
};

const step_case step_cases[] = {
    {"FailedCheckReturnsZeroWithoutReading", 0, true, 0, false},
    {"ReadingOpenFailingAfterTheCheckReturnsZeroAndAnEmptyText", 1, false, 1, false},
    {"SuccessReturnsTheNulAddressWhereItFits", 1, true, 1, true},
};

// For GoogleTest's listing of the cases.
void PrintTo(const step_case& c, std::ostream* out) { *out << c.name; }

class LibraryGetHashSteps : public testing::TestWithParam<step_case> {};

} // namespace

TEST_P(LibraryGetHashSteps, Case) {
    const step_case& c = GetParam();
    fake_fingerprint = {};
    fake_fingerprint.probe_result = c.probe_result;
    fake_fingerprint.reading_open_succeeds = c.reading_open_succeeds;
    char text[129];
    std::memset(text, guard, sizeof text);

    const std::int32_t result = get_hash("any", text);

    EXPECT_EQ(fake_fingerprint.probes, 1);
    EXPECT_EQ(fake_fingerprint.computes, c.computes);
    if (c.fingerprint) {
        EXPECT_EQ(std::strlen(text), 128u);
        // The address of the text's NUL where it fits in the result, else 1.
        if (sizeof(void*) <= sizeof(std::int32_t))
            EXPECT_EQ(result,
                      static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(text + 128)));
        else
            EXPECT_EQ(result, 1);
        return;
    }
    EXPECT_EQ(result, 0);
    // An empty text: the first 64 bytes zero, the rest untouched.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(text[i], '\0') << i;
    for (int i = 64; i < 129; ++i)
        EXPECT_EQ(text[i], guard) << i;
}

INSTANTIATE_TEST_SUITE_P(Each, LibraryGetHashSteps, testing::ValuesIn(step_cases),
                         [](const testing::TestParamInfo<step_case>& info) {
                             return std::string(info.param.name);
                         });
