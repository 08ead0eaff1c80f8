#include "support/temp_dir.h"

#include <atomic>
#include <chrono>
#include <fstream>

namespace testing_support {

temp_dir::temp_dir() {
    static std::atomic<unsigned> serial{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        path = std::filesystem::temp_directory_path() /
               ("quill-test-" + std::to_string(stamp) + "-" + std::to_string(serial++));
        if (std::filesystem::create_directory(path)) break;
    }
}

temp_dir::~temp_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string temp_dir::write(const std::string& name, const bytes& content) const {
    const std::filesystem::path file = path / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
    return file.string();
}

} // namespace testing_support
