#include "key_wait.h"
#include "terminal_key.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// How long the rest of a key's bytes may trail its first byte. A terminal
// sends a key's sequence at once; only a lone Esc waits this long.
constexpr int trailing_bytes_ms = 100;

int fd_of(key_input input) { return static_cast<int>(input.handle); }

// Every byte is an ordinary key: no line input, echo, signal keys (Ctrl+C),
// flow control (Ctrl+S) or input translation. Output is left as it was.
termios raw_mode_of(termios mode) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP | PARMRK);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

// 1 byte read, 0 for none (end of input, a failed read, or for `timeout_ms`
// >= 0 nothing within that time).
int read_byte(int fd, unsigned char& byte, int timeout_ms) {
    for (;;) {
        pollfd wanted{fd, POLLIN, 0};
        const int ready = poll(&wanted, 1, timeout_ms);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return 0;
        const ssize_t got = read(fd, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        return got == 1 ? 1 : 0;
    }
}

void read_one_key(int fd) {
    unsigned char bytes[terminal_key_longest];
    std::size_t count = 0;
    if (!read_byte(fd, bytes[0], -1)) return;
    count = 1;
    while (!terminal_key_complete(bytes, count) && read_byte(fd, bytes[count], trailing_bytes_ms))
        ++count;
}

// A signal from outside during the wait (kill, a hang-up, an interrupt sent
// to the process) must not leave the terminal raw: the handler puts the saved
// mode back and ends the program by the same signal with its default action,
// so the shell sees the usual status.
constexpr int signals_that_end_the_wait[] = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t terminal_to_restore = -1;
termios mode_to_restore;

extern "C" void restore_terminal_and_end(int signal_number) {
    if (terminal_to_restore >= 0) tcsetattr(terminal_to_restore, TCSANOW, &mode_to_restore);
    std::signal(signal_number, SIG_DFL);
    // Delivered with the default action as soon as this handler returns.
    std::raise(signal_number);
}

struct saved_handlers {
    struct sigaction old[std::size(signals_that_end_the_wait)];
};

// Installs the handler for each signal the program does not ignore (under
// nohup, say, a hang-up stays ignored).
saved_handlers restore_terminal_on_signals(int fd, const termios& mode) {
    mode_to_restore = mode;
    terminal_to_restore = fd;
    saved_handlers saved{};
    struct sigaction handler {};
    handler.sa_handler = restore_terminal_and_end;
    sigemptyset(&handler.sa_mask);
    for (std::size_t i = 0; i < std::size(signals_that_end_the_wait); ++i) {
        sigaction(signals_that_end_the_wait[i], nullptr, &saved.old[i]);
        if (saved.old[i].sa_handler != SIG_IGN)
            sigaction(signals_that_end_the_wait[i], &handler, nullptr);
    }
    return saved;
}

void put_back_handlers(const saved_handlers& saved) {
    for (std::size_t i = 0; i < std::size(signals_that_end_the_wait); ++i)
        sigaction(signals_that_end_the_wait[i], &saved.old[i], nullptr);
    terminal_to_restore = -1;
}

} // namespace

key_input open_key_input() {
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    return key_input{fd < 0 ? no_key_input : fd};
}

void wait_for_key(key_input input) {
    if (input.handle == no_key_input) return;
    const int fd = fd_of(input);
    // A background job may not read the terminal or set its mode (the system
    // would stop it with SIGTTOU/SIGTTIN): there is no key to wait for.
    if (tcgetpgrp(fd) != getpgrp()) return;
    termios saved;
    if (tcgetattr(fd, &saved) != 0) return;
    const termios raw = raw_mode_of(saved);
    const saved_handlers handlers = restore_terminal_on_signals(fd, saved);
    // TCSANOW, not TCSAFLUSH: keys typed while the file was hashed still count.
    if (tcsetattr(fd, TCSANOW, &raw) == 0) {
        read_one_key(fd);
        tcsetattr(fd, TCSANOW, &saved);
    }
    put_back_handlers(handlers);
}

void close_key_input(key_input input) {
    if (input.handle != no_key_input) close(fd_of(input));
}
