// POSIX: the line is drawn from the start of the terminal's row after a
// carriage return, and blanked with spaces: no escape sequences, so any
// terminal shows it, a "dumb" one included.
#include "progress.h"
#include "progress_output.h"

#include <cerrno>
#include <ctime>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int fd_of(progress_output output) { return static_cast<int>(output.handle); }

// Only the terminal's foreground job draws: a background job's line would
// land in whatever the shell shows at the time (and with `stty tostop` the
// write would stop the job).
bool in_foreground(int fd) { return tcgetpgrp(fd) == getpgrp(); }

// The columns the line may take: all but the terminal's last, where a
// terminal may wrap.
std::size_t room_on(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return progress_text_capacity;
    return size.ws_col - 1u;
}

void write_all(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

// A carriage return, `length` characters of `line`, spaces up to `blank_to`
// characters, and another carriage return when `back_to_start`.
void write_row(int fd, const char* line, std::size_t length, std::size_t blank_to,
               bool back_to_start) {
    char bytes[2 + progress_text_capacity];
    std::size_t n = 0;
    bytes[n++] = '\r';
    for (std::size_t i = 0; i < length; ++i)
        bytes[n++] = line[i];
    for (std::size_t i = length; i < blank_to; ++i)
        bytes[n++] = ' ';
    if (back_to_start) bytes[n++] = '\r';
    write_all(fd, bytes, n);
}

// Read after every 16 KiB read. Linux's coarse clock is the time of the last
// timer tick (1 to 10 ms old, fine for lines 250 ms apart), read from memory
// shared with the kernel: about 8 ns on a Zen 5 virtual machine, where the
// precise clock takes 60 ns (and hashing the 16 KiB about 18 us). Neither
// makes a system call.
#ifdef CLOCK_MONOTONIC_COARSE
constexpr clockid_t progress_clock = CLOCK_MONOTONIC_COARSE;
#else
constexpr clockid_t progress_clock = CLOCK_MONOTONIC;
#endif

} // namespace

bool open_progress_output(progress_output& output) {
    if (!isatty(STDERR_FILENO)) return false;
    output.handle = STDERR_FILENO;
    return true;
}

std::uint64_t progress_clock_ms() {
    timespec now{};
    clock_gettime(progress_clock, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

std::size_t draw_progress(progress_output output, const char* line, std::size_t length,
                          std::size_t shown) {
    const int fd = fd_of(output);
    if (!in_foreground(fd)) return shown;
    length = fit_progress(line, length, room_on(fd));
    write_row(fd, line, length, shown, false);
    return length;
}

void erase_progress(progress_output output, std::size_t shown) {
    const int fd = fd_of(output);
    if (shown == 0 || !in_foreground(fd)) return;
    write_row(fd, "", 0, shown, true);
}
