// get_hash's own steps, with the fingerprint derivations replaced: above all
// the file that passes the check and then cannot be opened for reading (gone
// or locked in between, or the stream table full).
#include "quillcore.h"

#include "library_support/fake_fingerprint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr char guard = 0x5A;

struct outcome {
    std::int32_t result;
    char text[129];
};

void get_hash_with(int probe_result, bool reading_open_succeeds, outcome& o) {
    fake_fingerprint = {};
    fake_fingerprint.probe_result = probe_result;
    fake_fingerprint.reading_open_succeeds = reading_open_succeeds;
    std::memset(o.text, guard, sizeof o.text);
    o.result = get_hash("any", o.text);
}

void expect_empty_text(const outcome& o) {
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(o.text[i], '\0') << i;
    for (int i = 64; i < 129; ++i)
        EXPECT_EQ(o.text[i], guard) << i;
}

} // namespace

TEST(LibraryGetHashSteps, FailedCheckReturnsZeroWithoutReading) {
    outcome o;
    get_hash_with(0, true, o);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(fake_fingerprint.computes, 0);
    expect_empty_text(o);
}

TEST(LibraryGetHashSteps, ReadingOpenFailingAfterTheCheckReturnsZeroAndAnEmptyText) {
    outcome o;
    get_hash_with(1, false, o);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(fake_fingerprint.computes, 1);
    expect_empty_text(o);
}

TEST(LibraryGetHashSteps, SuccessReturnsTheNulAddressWhereItFits) {
    outcome o;
    get_hash_with(1, true, o);
    EXPECT_EQ(fake_fingerprint.probes, 1);
    EXPECT_EQ(fake_fingerprint.computes, 1);
    EXPECT_EQ(std::strlen(o.text), 128u);
    if (sizeof(void*) <= sizeof(std::int32_t))
        EXPECT_EQ(o.result,
                  static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(o.text + 128)));
    else
        EXPECT_EQ(o.result, 1);
}
