#include "support/process_resources.h"

#include <filesystem>

namespace testing_support {

long open_handle_count() {
    std::error_code error;
    long count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return error ? -1 : count;
}

} // namespace testing_support
