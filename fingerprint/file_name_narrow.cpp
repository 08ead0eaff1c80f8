// The file fingerprint by a narrow name, handed to the C runtime's open as it
// is.
#include "file_fingerprint.h"
#include "file_open.h"
#include "file_steps.h"

int file_is_readable(const char* path) { return probe_for_reading(path); }

char* compute_file_fingerprint_using(const char* path, char* text, open_function open_reading,
                                     const read_progress* progress) {
    return fingerprint_file(path, text, open_reading, progress);
}

char* compute_file_fingerprint_reporting(const char* path, char* text,
                                         const read_progress* progress) {
    return fingerprint_file(path, text, open_for_reading, progress);
}

char* compute_file_fingerprint(const char* path, char* text) {
    return fingerprint_file(path, text, open_for_reading, nullptr);
}
