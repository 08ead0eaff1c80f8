// The file fingerprint by a narrow name, handed to the C runtime's open as it
// is.
#include "file_fingerprint.h"
#include "file_reading.h"

int file_is_readable(const char* path) { return opens_for_reading(path); }

char* compute_file_fingerprint(const char* path, char* text) {
    return compute_file_fingerprint_reporting(path, text, nullptr);
}

char* compute_file_fingerprint_reporting(const char* path, char* text,
                                         const read_progress* progress) {
    return fingerprint_by_name<char>(path, text, open_for_reading, progress);
}
