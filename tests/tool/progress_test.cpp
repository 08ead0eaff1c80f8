// The progress line's text and timing, apart from any console or terminal, on
// both targets.
#include "progress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t MiB = KiB * 1024;
constexpr std::uint64_t GiB = MiB * 1024;
// This is 2^60. The 12 EiB used below still fits in 64 bits, but 16 EiB would wrap to 0.
constexpr std::uint64_t EiB = GiB * GiB;

// The length comes from format_progress, so the text needs no terminating zero. The buffer has
// exactly the capacity promised for the longest line.
std::string formatted(std::uint64_t bytes_read, std::uint64_t size, std::uint64_t elapsed_ms) {
    char line[progress_text_capacity];
    return std::string(line, format_progress(line, bytes_read, size, elapsed_ms));
}

struct format_case {
    const char* what;
    std::uint64_t bytes_read;
    std::uint64_t size;
    std::uint64_t elapsed_ms;
    const char* line;
};

// The time is a clock reading on the schedule's own scale, not the time since its start.
struct due_case {
    std::uint64_t now_ms;
    bool due;
};

} // namespace

TEST(ProgressLine, Text) {
    // In the usual line, 1288490189 bytes in 1500 ms is 858993459 B/s, or 819.2 MiB/s, and the
    // share is only just 12%: one byte less would give 11%. Rounding to a decimal turns at 1.55
    // KiB, which is 1587.2 bytes, hence 1587 and 1588. For 8 of 12 EiB, multiplying the bytes by
    // 100 first would wrap in 64 bits to exactly 0 and show 0% instead of 66%.
    const format_case cases[] = {
        {"the usual line", 1288490189, 10 * GiB, 1500, "1.2 GiB of 10.0 GiB  12%  819.2 MiB/s"},
        {"no size: a pipe or a device", 1288490189, unknown_size, 1500, "1.2 GiB  819.2 MiB/s"},
        {"whole bytes under 1024", 1023, 2 * KiB, 1000, "1023 B of 2.0 KiB  49%  1023 B/s"},
        {"nothing read yet", 0, 5 * MiB, 2000, "0 B of 5.0 MiB  0%  0 B/s"},
        {"1024 bytes is 1.0 KiB", 1024, unknown_size, 1000, "1.0 KiB  1.0 KiB/s"},
        {"one decimal, rounded down below the half", 1587, unknown_size, 1000,
         "1.5 KiB  1.5 KiB/s"},
        {"and up from it", 1588, unknown_size, 1000, "1.6 KiB  1.6 KiB/s"},
        {"just under 1023.95 KiB stays in KiB", 1048524, unknown_size, 1000,
         "1023.9 KiB  1023.9 KiB/s"},
        {"1023.95 KiB and up is 1.0 MiB, never 1024.0 KiB", 1048525, unknown_size, 1000,
         "1.0 MiB  1.0 MiB/s"},
        {"the largest unit", UINT64_MAX, unknown_size, 1000, "16.0 EiB  16.0 EiB/s"},
        {"the share is rounded down", 999, 1000, 1000, "999 B of 1000 B  99%  999 B/s"},
        {"all read", 1000, 1000, 1000, "1000 B of 1000 B  100%  1000 B/s"},
        {"a file that grew drops its old size", 1001, 1000, 1000, "1001 B  1001 B/s"},
        {"a regular file of size 0 that still gives bytes", 10, 0, 1000, "10 B  10 B/s"},
        {"shares of sizes past 2^64 / 100", 8 * EiB, 12 * EiB, 1000,
         "8.0 EiB of 12.0 EiB  66%  8.0 EiB/s"},
        {"the speed is the average since the start", 300 * MiB, unknown_size, 4000,
         "300.0 MiB  75.0 MiB/s"},
        {"no time at all counts as 1 ms", 1000, unknown_size, 0, "1000 B  976.6 KiB/s"},
        {"a speed past 2^64 saturates", UINT64_MAX, unknown_size, 1, "16.0 EiB  16.0 EiB/s"},
        {"the longest line fits", 1048524, 1048524, 1000,
         "1023.9 KiB of 1023.9 KiB  100%  1023.9 KiB/s"},
    };
    for (const format_case& c : cases)
        EXPECT_EQ(formatted(c.bytes_read, c.size, c.elapsed_ms), c.line) << c.what;
}

// The line is 37 characters long. The speed goes first, leaving 24, then the share, leaving 19.
// The amount and "of" the size stay together: at room 18 "1.2 GiB" alone would fit, yet nothing is
// shown.
TEST(ProgressLine, CutToTheRoomOnlyBetweenParts) {
    const std::string line = "1.2 GiB of 10.0 GiB  12%  819.2 MiB/s";
    const struct {
        std::size_t room;
        const char* shown;
    } cases[] = {
        {80, "1.2 GiB of 10.0 GiB  12%  819.2 MiB/s"},
        {line.size(), "1.2 GiB of 10.0 GiB  12%  819.2 MiB/s"},
        {line.size() - 1, "1.2 GiB of 10.0 GiB  12%"},
        {24, "1.2 GiB of 10.0 GiB  12%"},
        {23, "1.2 GiB of 10.0 GiB"},
        {19, "1.2 GiB of 10.0 GiB"},
        {18, ""},
        {0, ""},
    };
    // fit_progress returns how many leading characters to keep, so a shortened line is a prefix of
    // the full one.
    for (const auto& c : cases)
        EXPECT_EQ(line.substr(0, fit_progress(line.data(), line.size(), c.room)), c.shown)
            << "room " << c.room;
}

TEST(ProgressLine, FirstLineAfterTheDelayThenAtMostOneAnInterval) {
    // Started at 5000 ms: nothing for the first second, then lines at least
    // 250 ms apart, however often the reads ask.
    progress_schedule schedule = start_progress_schedule(5000);
    EXPECT_EQ(schedule.started_ms, 5000u);
    // The steps share one schedule and must stay in this order, since a call that answers true
    // moves the next due time. That time counts from the line just drawn: after the gap up to 9000
    // the next is due at 9250, and the intervals missed since 6250 are not made up, so 9001 is
    // refused.
    const due_case steps[] = {
        {5000, false}, {5500, false}, {5999, false}, {6000, true},  {6000, false},
        {6100, false}, {6249, false}, {6250, true},  {6251, false}, {9000, true},
        {9001, false}, {9249, false}, {9250, true},  {9400, false},
    };
    for (const due_case& step : steps)
        EXPECT_EQ(progress_due(schedule, step.now_ms), step.due) << step.now_ms << " ms";
}

TEST(ProgressLine, DelayAndIntervalAreParameters) {
    // With a delay of 0 the first line is due at the start itself, 100. An interval of 10 then
    // refuses 109 and allows 110.
    progress_schedule schedule = start_progress_schedule(100, 0);
    EXPECT_TRUE(progress_due(schedule, 100, 10));
    EXPECT_FALSE(progress_due(schedule, 109, 10));
    EXPECT_TRUE(progress_due(schedule, 110, 10));
    // Started at 0, the first due time equals the default delay itself.
    EXPECT_EQ(start_progress_schedule(0).next_ms, progress_delay_ms);
}
