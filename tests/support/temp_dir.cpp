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

namespace {

void write_file(const std::filesystem::path& file, const bytes& content) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
}

} // namespace

std::string temp_dir::write(const std::string& name, const bytes& content) const {
    const std::filesystem::path file = path / name;
    write_file(file, content);
    return file.string();
}

std::string temp_dir::write_utf8(const std::string& name, const bytes& content) const {
    const std::filesystem::path file = path / utf8_path(name);
    write_file(file, content);
    return utf8_text(file);
}

std::vector<std::string> temp_dir::write_named_files(const std::vector<named_file>& files) const {
    std::vector<std::string> paths;
    for (const named_file& f : files)
        paths.push_back(write_utf8(f.name, f.contents));
    return paths;
}

std::filesystem::path utf8_path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace testing_support
