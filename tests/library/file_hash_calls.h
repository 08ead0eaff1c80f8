// get_hash and get_hash_w called by hand, as the calling-convention tests
// make the calls: each on a readable file and on a missing one.
#ifndef QUILL_TESTS_FILE_HASH_CALLS_H
#define QUILL_TESTS_FILE_HASH_CALLS_H

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// One call: the function, its path argument and whether the file is there.
struct file_hash_call {
    const char* what;
    const void* function;
    const void* path;
    bool readable;
};

// A readable file and a missing one, by their narrow and UTF-16 names.
struct file_hash_paths {
    std::string path;
    std::string missing;
    std::wstring wide_path = std::filesystem::path(path).wstring();
    std::wstring wide_missing = std::filesystem::path(missing).wstring();
};

// The four calls; their path arguments point into `paths`.
inline std::vector<file_hash_call> file_hash_calls(const file_hash_paths& paths,
                                                   const void* get_hash, const void* get_hash_w) {
    return {
        {"get_hash", get_hash, paths.path.c_str(), true},
        {"get_hash, missing file", get_hash, paths.missing.c_str(), false},
        {"get_hash_w", get_hash_w, paths.wide_path.c_str(), true},
        {"get_hash_w, missing file", get_hash_w, paths.wide_missing.c_str(), false},
    };
}

} // namespace testing_support

#endif
