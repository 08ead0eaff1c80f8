// quillsum reading a named pipe: the bytes written before the writer goes are
// the file, and the writer's going is its end.
#include "support/digest.h"
#include "support/temp_dir.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;
using namespace tool_testing;

TEST(ToolBadInputPosix, NamedPipeIsReadToItsEnd) {
    temp_dir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opened for reading and writing, the pipe never blocks an open, and
    // holds the bytes until the tool's reading stream takes them. Once all
    // are taken, closing it leaves the tool with no writer: the end.
    const int end = open(fifo.c_str(), O_RDWR | O_CLOEXEC); // the tool must not inherit a writer
    ASSERT_GE(end, 0);
    const bytes content = pattern251(50000); // fits the pipe's buffer
    ASSERT_EQ(write(end, content.data(), content.size()), ssize_t(content.size()));
    std::thread closer([&] {
        int waiting = 1;
        while (ioctl(end, FIONREAD, &waiting) == 0 && waiting > 0)
            usleep(1000);
        close(end);
    });
    const tool_run run = run_tool({fifo});
    closer.join();
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, to_hex(iterate(content, 12)) + line_end());
}
