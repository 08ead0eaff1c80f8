// What a process holds, for checks that many calls leak nothing.
#ifndef QUILL_TESTS_PROCESS_RESOURCES_H
#define QUILL_TESTS_PROCESS_RESOURCES_H

namespace testing_support {

// Open handles (Windows: GetProcessHandleCount) or file descriptors (POSIX).
// -1 when the platform cannot tell.
long open_handle_count();

} // namespace testing_support

#endif
