// POSIX-only faults: a stream whose reads fail part-way, and pipes.
#include "file_fingerprint.h"
#include "file_reading.h"
#include "support/digest.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/ioctl.h>
#include <thread>
#include <vector>
#include <unistd.h>

using namespace testing_support;

namespace {

// A glibc cookie stream that yields the 251-cycle pattern and then fails.
struct failing_source {
    std::size_t good_bytes;
    std::size_t at;
};

ssize_t failing_read(void* cookie, char* buf, std::size_t size) {
    failing_source* s = static_cast<failing_source*>(cookie);
    if (s->at >= s->good_bytes) {
        errno = EIO;
        return -1;
    }
    const std::size_t n = std::min(size, s->good_bytes - s->at);
    for (std::size_t i = 0; i < n; ++i)
        buf[i] = static_cast<char>((s->at + i) % 251);
    s->at += n;
    return static_cast<ssize_t>(n);
}

failing_source source;
std::FILE* open_failing_stream(const char*) {
    source.at = 0;
    cookie_io_functions_t io = {failing_read, nullptr, nullptr, nullptr};
    return fopencookie(&source, "rb", io);
}

} // namespace

TEST(FileFingerprintPosix, ReadFailurePartWayIsNotAFingerprint) {
    temp_dir dir;
    const std::string path = dir.write("probe", {'x'});
    for (std::size_t good : {0u, 100u, 16384u, 40000u}) {
        source.good_bytes = good;
        char text[200];
        std::memset(text, 0x5A, sizeof text);
        struct told {
            std::vector<read_failure> failures;
            unsigned long system_error = 0;
        } t;
        const read_progress hook{&t, [](void*, std::uint64_t) {},
                                 [](void*, std::uint64_t) { return true; },
                                 [](void* context, read_failure why, unsigned long error) {
                                     static_cast<told*>(context)->failures.push_back(why);
                                     static_cast<told*>(context)->system_error = error;
                                 }};
        EXPECT_EQ(fingerprint_by_name<char>(path.c_str(), text, open_failing_stream, &hook),
                  nullptr)
            << good;
        // The read's own error, not one left by closing the stream.
        EXPECT_EQ(t.failures, std::vector<read_failure>{read_failure::read_failed}) << good;
        EXPECT_EQ(t.system_error, static_cast<unsigned long>(EIO)) << good;
        EXPECT_EQ(text[0], '\0');
        EXPECT_EQ(text[63], '\0');
        EXPECT_EQ(text[64], 0x5A);
    }
}

TEST(FileFingerprintPosix, PipeWhoseWriterHasGoneReadsToTheEnd) {
    // The pipe is reached by path through /proc/self/fd, so both the probe
    // and the reading open find the writer still there. The writer goes once
    // the reading stream has taken every byte, which must read as the end.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const bytes message = pattern251(50000); // fits the pipe's buffer
    ASSERT_EQ(write(ends[1], message.data(), message.size()), ssize_t(message.size()));
    std::thread writer([&] {
        int waiting = 1;
        while (ioctl(ends[0], FIONREAD, &waiting) == 0 && waiting > 0)
            usleep(1000);
        close(ends[1]);
    });
    const std::string path = "/proc/self/fd/" + std::to_string(ends[0]);
    char text[129];
    char* end = compute_file_fingerprint(path.c_str(), text);
    writer.join();
    close(ends[0]);
    ASSERT_EQ(end, text + 128);
    EXPECT_EQ(std::string(text), to_hex(iterate(message, 12)));
}

TEST(FileFingerprintPosix, TheProgressHookIsToldADeviceHasNoSize) {
    struct told {
        int starts = 0;
        std::uint64_t size = 0;
    } t;
    const read_progress hook{&t,
                             [](void* context, std::uint64_t size) {
                                 ++static_cast<told*>(context)->starts;
                                 static_cast<told*>(context)->size = size;
                             },
                             [](void*, std::uint64_t) { return true; }, nullptr};
    char text[129];
    ASSERT_EQ(compute_file_fingerprint_reporting("/dev/null", text, &hook), text + 128);
    EXPECT_EQ(std::string(text), to_hex(iterate({}, 12)));
    EXPECT_EQ(t.starts, 1);
    EXPECT_EQ(t.size, unknown_file_size);
}
