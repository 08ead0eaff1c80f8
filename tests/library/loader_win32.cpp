/*
 * Implements the loader on the Windows module calls, passing HMODULE as void*.
 */
#include "library/loader.h"

#include <windows.h>

#include <cstdio>

namespace testing_support {

const char* const library_file_name = "quillcore.dll";

void* load_library(const char* path_or_name) {
    return reinterpret_cast<void*>(LoadLibraryA(path_or_name));
}

void unload_library(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

void* find_export(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

const char* last_load_error() {
    // Per thread, so the returned text lasts until this thread's next call; ten digits need 17
    // bytes.
    static thread_local char message[32];
    std::snprintf(message, sizeof message, "error %lu", GetLastError());
    return message;
}

} // namespace testing_support
