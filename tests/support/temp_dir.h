// A fresh folder for one test's files, removed with everything in it when the
// test ends.
#ifndef QUILL_TESTS_TEMP_DIR_H
#define QUILL_TESTS_TEMP_DIR_H

#include "support/hex.h"

#include <filesystem>
#include <string>

namespace testing_support {

struct temp_dir {
    std::filesystem::path path;
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    // Writes `content` to a file named `name` in the folder; returns its path
    // as the narrow string the system is given.
    std::string write(const std::string& name, const bytes& content) const;
    std::string file(const std::string& name) const { return (path / name).string(); }
};

} // namespace testing_support

#endif
