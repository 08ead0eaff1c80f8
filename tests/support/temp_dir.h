// A fresh folder for one test's files, removed with everything in it when the
// test ends.
#ifndef QUILL_TESTS_TEMP_DIR_H
#define QUILL_TESTS_TEMP_DIR_H

#include "support/hex.h"
#include "support/vectors.h"

#include <filesystem>
#include <string>
#include <vector>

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

    // The same for a name written in UTF-8, whatever the platform's narrow
    // encoding (on Windows the file gets the name's UTF-16 form); returns the
    // path in UTF-8.
    std::string write_utf8(const std::string& name, const bytes& content) const;

    // Writes every file of the names table, all before any is used (so that
    // a name is tried beside its look-alikes); returns their paths in UTF-8,
    // in the table's order.
    std::vector<std::string> write_named_files(const std::vector<named_file>& files) const;
};

// A path given in UTF-8, and a path as UTF-8 text.
std::filesystem::path utf8_path(const std::string& text);
std::string utf8_text(const std::filesystem::path& path);

} // namespace testing_support

#endif
