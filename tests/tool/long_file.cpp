#include "tool/long_file.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

namespace tool_testing {

namespace {

constexpr std::uint64_t MiB = 1024 * 1024;
// Past this something is wrong; no target is that fast.
constexpr std::uint64_t largest = std::uint64_t(1) << 40;

// Seconds quillsum takes over the file as it stands.
double timed_run(const std::string& path, tool_run& run) {
    const auto start = std::chrono::steady_clock::now();
    run = run_tool({path});
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

long_file make_long_file(const std::string& path, double seconds) {
    long_file file;
    std::ofstream(path, std::ios::binary).close();
    tool_run run;
    const double start_up = timed_run(path, run);
    if (!run.finished) return file;
    std::uint64_t size = 16 * MiB;
    for (;;) {
        std::filesystem::resize_file(path, size);
        const double reading = timed_run(path, run) - start_up;
        if (!run.finished) return file;
        if (reading >= seconds || size >= largest) break;
        // Far too short to measure: a big step; else aim a little past the
        // time wanted, at the speed just seen.
        const double factor = reading < 0.5 ? 8.0 : seconds * 1.3 / reading;
        size = std::min(
            largest, static_cast<std::uint64_t>(static_cast<double>(size) * std::max(factor, 1.5)));
        size = (size + MiB - 1) / MiB * MiB;
    }
    file.path = path;
    file.size = size;
    file.run = run;
    if (run.errors.empty() && run.output.size() == 128 + line_end().size() &&
        run.output.compare(128, std::string::npos, line_end()) == 0)
        file.fingerprint = run.output.substr(0, 128);
    return file;
}

bool is_progress_line(const std::string& row) {
    static const std::regex shape(R"([0-9.]+ (B|KiB|MiB|GiB) of [0-9.]+ (KiB|MiB|GiB|TiB))"
                                  R"(  [0-9]{1,3}%  [0-9.]+ (B|KiB|MiB|GiB)/s)");
    return std::regex_match(row, shape);
}

} // namespace tool_testing
