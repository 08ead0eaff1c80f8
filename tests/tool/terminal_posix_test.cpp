// The native key wait on a pseudo-terminal that is the program's controlling
// terminal: which input ends it, what it leaves for the shell, and the
// terminal mode afterwards. Every wait here has a deadline.
#include "support/vectors.h"
#include "support/temp_dir.h"
#include "tool/long_file.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;
using namespace tool_testing;
using namespace std::chrono_literals;

namespace {

constexpr auto deadline_after = 20s;
// For reading a file sized to take a few seconds: on a loaded machine, more.
constexpr auto long_deadline = 180s;

const std::string abc_fingerprint = chain_case_named("abc").fingerprint;

// How the child's standard streams are set up; by default all three are the
// terminal and it runs in the terminal's foreground.
struct child_options {
    bool stdin_from_null = false; // standard input from /dev/null
    std::string output_file;      // standard output to this file
    std::string errors_file;      // standard error to this file
    bool in_background = false;   // as a shell's `quillsum &`
};

// quillsum started on a new pseudo-terminal; ended and closed when the test
// ends. The test keeps the terminal's own side (`terminal`) to look at its
// mode and at what input is left on it.
struct terminal_child {
    pid_t pid = -1;
    int keyboard = -1; // the controlling side: what is written here is typed
    int terminal = -1;
    std::string screen;
    termios mode_at_start{}; // before the program could change it

    terminal_child(const std::vector<std::string>& arguments, const child_options& options = {}) {
        if (openpty(&keyboard, &terminal, nullptr, nullptr, nullptr) != 0) return;
        tcgetattr(terminal, &mode_at_start);
        pid = fork();
        if (pid == 0) exec_on_terminal(arguments, options);
    }
    ~terminal_child() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (keyboard >= 0) close(keyboard);
        if (terminal >= 0) close(terminal);
    }
    terminal_child(const terminal_child&) = delete;
    terminal_child& operator=(const terminal_child&) = delete;

    [[noreturn]] void exec_on_terminal(const std::vector<std::string>& arguments,
                                       const child_options& options) {
        setsid();
        ioctl(terminal, TIOCSCTTY, 0);
        if (options.in_background) {
            // As a shell's `quillsum &`: a process group of its own that is
            // not the terminal's foreground group. This process passes on
            // its status.
            const pid_t job = fork();
            if (job > 0) {
                int status = 0;
                waitpid(job, &status, 0);
                _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128);
            }
            setpgid(0, 0);
        }
        const int input = options.stdin_from_null ? open("/dev/null", O_RDONLY) : terminal;
        const int output = options.output_file.empty()
                               ? terminal
                               : open(options.output_file.c_str(), O_WRONLY | O_CREAT, 0644);
        const int errors = options.errors_file.empty()
                               ? terminal
                               : open(options.errors_file.c_str(), O_WRONLY | O_CREAT, 0644);
        dup2(input, 0);
        dup2(output, 1);
        dup2(errors, 2);
        close(keyboard);
        const std::string program = tool_path();
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }

    void type(const std::string& keys) const {
        ASSERT_EQ(write(keyboard, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Collects what the program writes until `text` shows or the deadline.
    bool shows(const std::string& text, std::chrono::seconds within = deadline_after) {
        return shows_when([&] { return screen.find(text) != std::string::npos; }, within);
    }

    // Collects what the program writes until `seen()` or the deadline.
    template <typename Seen> bool shows_when(Seen seen, std::chrono::seconds within) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (!seen()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd p{keyboard, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char buffer[256];
            const ssize_t got = read(keyboard, buffer, sizeof buffer);
            if (got <= 0) return false;
            screen.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    termios mode() const {
        termios t{};
        tcgetattr(terminal, &t);
        return t;
    }

    // True once the program has switched off line input: it is in the wait.
    bool waiting() const {
        const auto deadline = std::chrono::steady_clock::now() + deadline_after;
        while ((mode().c_lflag & ICANON) != 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    bool running() const { return waitpid(pid, nullptr, WNOHANG) == 0; }

    // The raw wait status once the program has ended, or -1 when it has not
    // ended in time.
    int wait_status(std::chrono::seconds within = deadline_after) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        int raw = 0;
        while (waitpid(pid, &raw, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(10ms);
        }
        pid = -1;
        return raw;
    }

    // The exit status, or -1 when it was ended by a signal or not in time.
    int status(std::chrono::seconds within = deadline_after) {
        const int raw = wait_status(within);
        return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    // Input still queued on the terminal, that a shell would read next.
    std::string left_over() const {
        termios raw = mode();
        cfmakeraw(&raw);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        tcsetattr(terminal, TCSANOW, &raw);
        std::string out;
        char buffer[64];
        ssize_t got;
        while ((got = read(terminal, buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(got));
        return out;
    }
};

bool same_mode(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// What a terminal shows after `bytes`: its rows without trailing blanks, and
// none past the last that holds anything. Characters, carriage return and
// line feed are understood; anything else (an escape sequence, a backspace)
// lands on the screen as a character, so a test sees it.
std::vector<std::string> screen_of(const std::string& bytes) {
    std::vector<std::string> rows(1);
    std::size_t row = 0, column = 0;
    for (const char c : bytes) {
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            if (++row == rows.size()) rows.emplace_back();
        } else {
            if (rows[row].size() <= column) rows[row].resize(column + 1, ' ');
            rows[row][column++] = c;
        }
    }
    for (std::string& r : rows)
        r.erase(r.find_last_not_of(' ') + 1);
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

bool shows_a_progress_line(const std::string& bytes) {
    for (const std::string& row : screen_of(bytes))
        if (is_progress_line(row)) return true;
    return false;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct key_case {
    const char* what;
    std::string keys; // typed at once, while the program waits
    std::string left; // what the shell would still read
};

} // namespace

TEST(ToolTerminal, OneKeyEndsTheWaitAndTheModeIsRestored) {
    temp_dir dir;
    const std::string path = dir.write("abc", {'a', 'b', 'c'});
    const key_case cases[] = {
        {"letter", "x", ""},
        {"Enter", "\r", ""},
        {"Esc", "\x1b", ""},
        {"Ctrl+C, an ordinary key", "\x03", ""},
        {"Ctrl+Z, an ordinary key", "\x1a", ""},
        {"arrow key, read whole", "\x1b[A", ""},
        {"function key, read whole", "\x1b[15~", ""},
        {"UTF-8 character, read whole", "\xc3\xa4", ""},
        {"only the first of two keys", "\x1b[Bq", "q"},
        {"only the first of two letters", "yz", "z"},
    };
    for (const key_case& c : cases) {
        terminal_child child({path});
        ASSERT_GT(child.pid, 0);
        const termios before = child.mode_at_start;
        ASSERT_TRUE(child.shows(abc_fingerprint + "\r\n")) << c.what << ": " << child.screen;
        ASSERT_TRUE(child.waiting()) << c.what;
        const termios during = child.mode();
        EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u) << c.what;
        EXPECT_EQ(during.c_iflag & (IXON | ICRNL), 0u) << c.what;
        EXPECT_TRUE(child.running()) << c.what;
        child.type(c.keys);
        EXPECT_EQ(child.status(), 1) << c.what;
        EXPECT_TRUE(same_mode(child.mode(), before)) << c.what;
        EXPECT_EQ(child.left_over(), c.left) << c.what;
    }
}

TEST(ToolTerminal, ASignalDuringTheWaitRestoresTheModeAndEndsByThatSignal) {
    temp_dir dir;
    const std::string path = dir.write("abc", {'a', 'b', 'c'});
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        terminal_child child({path});
        ASSERT_GT(child.pid, 0);
        const termios before = child.mode_at_start;
        ASSERT_TRUE(child.waiting()) << strsignal(signal_number);
        ASSERT_EQ(kill(child.pid, signal_number), 0);
        const int raw = child.wait_status();
        ASSERT_NE(raw, -1) << strsignal(signal_number) << ": still running";
        EXPECT_TRUE(WIFSIGNALED(raw)) << strsignal(signal_number) << ": status " << raw;
        EXPECT_EQ(WIFSIGNALED(raw) ? WTERMSIG(raw) : 0, signal_number) << strsignal(signal_number);
        EXPECT_TRUE(same_mode(child.mode(), before)) << strsignal(signal_number);
    }
}

TEST(ToolTerminal, AKeyTypedBeforeTheWaitStillCounts) {
    temp_dir dir;
    const std::string path = dir.write("abc", {'a', 'b', 'c'});
    terminal_child child({path});
    ASSERT_GT(child.pid, 0);
    child.type("k"); // before the program has even started
    EXPECT_EQ(child.status(), 1);
    EXPECT_TRUE(child.shows(abc_fingerprint + "\r\n")) << child.screen;
}

TEST(ToolTerminal, TheWaitIgnoresStandardInput) {
    // Standard input at its end does not end the wait: the terminal does.
    temp_dir dir;
    child_options options;
    options.stdin_from_null = true;
    terminal_child child({dir.file("missing")}, options);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.shows("\r\n"));
    ASSERT_TRUE(child.waiting());
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(child.running());
    child.type(" ");
    EXPECT_EQ(child.status(), 1);
    EXPECT_EQ(child.screen, "\r\n");
}

TEST(ToolTerminal, LineRedirectedToAFileIsWrittenBeforeTheWait) {
    // Were it held in the stream's buffer until exit, closing the terminal
    // during the wait would lose it.
    temp_dir dir;
    const std::string path = dir.write("abc", {'a', 'b', 'c'});
    const std::string output = dir.file("out.txt");
    child_options options;
    options.output_file = output;
    terminal_child child({path}, options);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.waiting());
    EXPECT_TRUE(child.running());
    std::ifstream in(output, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(written, abc_fingerprint + "\n");
    child.type("x");
    EXPECT_EQ(child.status(), 1);
    EXPECT_EQ(child.screen, "");
}

TEST(ToolTerminal, NoArgumentMeansNoWaitEvenAtATerminal) {
    terminal_child child({});
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(child.status(), 1);
    EXPECT_EQ(child.left_over(), "");
}

TEST(ToolTerminal, WithoutATerminalThereIsNoWait) {
    temp_dir dir;
    const tool_run run = run_tool({dir.write("abc", {'a', 'b', 'c'})});
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, abc_fingerprint + "\n");
}

TEST(ToolTerminal, ABackgroundJobDoesNotWaitOrStop) {
    temp_dir dir;
    const std::string path = dir.write("abc", {'a', 'b', 'c'});
    child_options options;
    options.in_background = true;
    terminal_child child({path}, options);
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(child.status(), 1) << "a background job must neither wait nor be stopped";
    EXPECT_TRUE(child.shows(abc_fingerprint));
    EXPECT_NE(child.mode().c_lflag & ICANON, 0u) << "the terminal's mode is left alone";
}

TEST(ToolTerminal, ProgressLineWhileALongFileIsRead) {
    temp_dir dir;
    const long_file file = make_long_file(dir.file("long"));
    ASSERT_EQ(file.fingerprint.size(), 128u)
        << "standard output [" << file.run.output << "], error [" << file.run.errors << "]";
    const std::string& fingerprint = file.fingerprint;
    const std::string line = fingerprint + "\r\n";

    {
        SCOPED_TRACE("standard output and error on the terminal");
        child_options options;
        options.stdin_from_null = true;
        terminal_child child({file.path}, options);
        ASSERT_GT(child.pid, 0);
        EXPECT_TRUE(
            child.shows_when([&] { return shows_a_progress_line(child.screen); }, long_deadline))
            << child.screen;
        ASSERT_TRUE(child.shows(line, long_deadline));
        ASSERT_TRUE(child.waiting());
        child.type("x");
        EXPECT_EQ(child.status(), 1);
        // Erased before the line: the screen holds the line alone.
        EXPECT_EQ(screen_of(child.screen), std::vector<std::string>{fingerprint});
    }
    {
        SCOPED_TRACE("standard output to a file: the line still shows on the terminal");
        const std::string output = dir.file("out.txt");
        child_options options;
        options.stdin_from_null = true;
        options.output_file = output;
        terminal_child child({file.path}, options);
        ASSERT_GT(child.pid, 0);
        EXPECT_TRUE(
            child.shows_when([&] { return shows_a_progress_line(child.screen); }, long_deadline))
            << child.screen;
        ASSERT_TRUE(
            child.shows_when([&] { return read_file(output).size() == 129; }, long_deadline));
        ASSERT_TRUE(child.waiting());
        child.type("x");
        EXPECT_EQ(child.status(), 1);
        EXPECT_EQ(read_file(output), file.run.output);
        EXPECT_EQ(screen_of(child.screen), std::vector<std::string>{}) << child.screen;
    }
    {
        SCOPED_TRACE("standard error to a file");
        const std::string errors = dir.file("errors.txt");
        child_options options;
        options.stdin_from_null = true;
        options.errors_file = errors;
        terminal_child child({file.path}, options);
        ASSERT_GT(child.pid, 0);
        ASSERT_TRUE(child.shows(line, long_deadline));
        ASSERT_TRUE(child.waiting());
        child.type("x");
        EXPECT_EQ(child.status(), 1);
        EXPECT_EQ(child.screen, line);
        EXPECT_EQ(read_file(errors), "");
    }
    {
        SCOPED_TRACE("a background job draws nothing");
        child_options options;
        options.stdin_from_null = true;
        options.in_background = true;
        terminal_child child({file.path}, options);
        ASSERT_GT(child.pid, 0);
        EXPECT_EQ(child.status(long_deadline), 1);
        EXPECT_TRUE(child.shows(line));
        EXPECT_EQ(child.screen, line);
    }
}

TEST(ToolTerminal, NoProgressLineForShortWork) {
    temp_dir dir;
    const std::string path = dir.write("small", pattern251(1 << 20));
    const tool_run piped = run_tool({path});
    ASSERT_EQ(piped.output.size(), 129u);
    child_options options;
    options.stdin_from_null = true;
    terminal_child child({path}, options);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.waiting());
    child.type("x");
    EXPECT_EQ(child.status(), 1);
    EXPECT_TRUE(child.shows(piped.output.substr(0, 128) + "\r\n"));
    EXPECT_EQ(child.screen, piped.output.substr(0, 128) + "\r\n");
}
