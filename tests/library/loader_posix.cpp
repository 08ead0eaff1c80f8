/*
 * Implements the loader on dlopen, dlsym and dlerror.
 */
#include "library/loader.h"

#include <dlfcn.h>

namespace testing_support {

const char* const library_file_name = "libquillcore.so";

// RTLD_NOW makes an unresolved function fail here, not at its first call.
void* load_library(const char* path_or_name) { return dlopen(path_or_name, RTLD_NOW | RTLD_LOCAL); }

void unload_library(void* library) { dlclose(library); }

void* find_export(void* library, const char* name) { return dlsym(library, name); }

const char* last_load_error() {
    // Reading dlerror also clears it.
    const char* message = dlerror();
    return message ? message : "no error";
}

} // namespace testing_support
