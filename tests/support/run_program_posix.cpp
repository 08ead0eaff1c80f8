#include "support/run_program.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tool_testing {

namespace {

constexpr auto deadline_after = std::chrono::seconds(20);

[[noreturn]] void exec_child(const std::vector<std::string>& arguments, int output, int errors) {
    // A new session has no controlling terminal: /dev/tty cannot be opened.
    setsid();
    const int null_input = open("/dev/null", O_RDONLY);
    dup2(null_input, 0);
    dup2(output, 1);
    dup2(errors, 2);
    std::vector<char*> argv;
    const std::string program = tool_path();
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// Reads both pipes to their end or until the deadline; false at the deadline.
bool drain(int output, int errors, std::string& out, std::string& err) {
    const auto deadline = std::chrono::steady_clock::now() + deadline_after;
    pollfd fds[2] = {{output, POLLIN, 0}, {errors, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open_count = (output >= 0) + 1;
    if (output < 0) fds[0].fd = -1;
    while (open_count > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[512];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
    return true;
}

} // namespace

std::string line_end() { return "\n"; }

std::string tool_path() { return program_from_environment(); }

tool_run run_tool(const std::vector<std::string>& arguments, const std::string& output_file) {
    int out_pipe[2] = {-1, -1};
    int err_pipe[2];
    if (pipe(err_pipe) != 0) return {};
    int output = -1;
    if (output_file.empty()) {
        if (pipe(out_pipe) != 0) return {};
        output = out_pipe[1];
    } else {
        output = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    const pid_t child = fork();
    if (child == 0) exec_child(arguments, output, err_pipe[1]);
    close(output);
    close(err_pipe[1]);
    tool_run run;
    run.finished = drain(out_pipe[0], err_pipe[0], run.output, run.errors);
    if (!run.finished) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (out_pipe[0] >= 0) close(out_pipe[0]);
    close(err_pipe[0]);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

tool_run run_tool_unicode(const std::vector<std::string>& arguments) { return run_tool(arguments); }

} // namespace tool_testing
