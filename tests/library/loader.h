// Loading a shared library at run time and finding its exports, for tests of
// quillcore as its callers see it.
#ifndef QUILL_TESTS_LIBRARY_LOADER_H
#define QUILL_TESTS_LIBRARY_LOADER_H

namespace testing_support {

// The platform's own loader: LoadLibraryA or dlopen. Null on failure.
void* load_library(const char* path_or_name);
void unload_library(void* library);

// GetProcAddress or dlsym by name; null when there is no such export.
void* find_export(void* library, const char* name);

// The platform's reason for the last failed load, for failure messages.
const char* last_load_error();

// The library's file name as the platform's loader searches for it.
extern const char* const library_file_name;

// A loaded library, unloaded when it goes out of scope.
struct loaded_library {
    void* handle;
    explicit loaded_library(const char* path_or_name) : handle(load_library(path_or_name)) {}
    ~loaded_library() {
        if (handle) unload_library(handle);
    }
    loaded_library(const loaded_library&) = delete;
    loaded_library& operator=(const loaded_library&) = delete;
};

} // namespace testing_support

#endif
