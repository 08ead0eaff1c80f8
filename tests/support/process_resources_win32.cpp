#include "support/process_resources.h"

#include <windows.h>

namespace testing_support {

long open_handle_count() {
    DWORD count = 0;
    return GetProcessHandleCount(GetCurrentProcess(), &count) ? long(count) : -1;
}

} // namespace testing_support
