// Windows: the file fingerprint by a UTF-16 name, through the same steps as by
// a narrow one.
#include "file_fingerprint.h"
#include "file_reading.h"

int file_is_readable(const wchar_t* path) { return opens_for_reading(path); }

char* compute_file_fingerprint(const wchar_t* path, char* text) {
    return compute_file_fingerprint_reporting(path, text, nullptr);
}

char* compute_file_fingerprint_reporting(const wchar_t* path, char* text,
                                         const read_progress* progress) {
    return fingerprint_by_name<wchar_t>(path, text, open_for_reading, progress);
}
