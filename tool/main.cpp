// quillsum <path>: prints the file's fingerprint text (an empty line when the
// file cannot be read), waits for one key and exits with status 1, always.
// While a long file is hashed, a progress line on standard error (progress_line.h).
#include "file_fingerprint.h"
#include "key_wait.h"
#include "program_arguments.h"
#include "progress_line.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<program_argument> arguments = program_arguments(argc, argv);
    if (arguments.empty()) return 1;
    const key_input keys = open_key_input();
    char text[fingerprint_text_size];
    progress_line progress;
    compute_file_fingerprint_reporting(arguments[0].c_str(), text, start_progress_line(progress));
    end_progress_line(progress);
    std::printf("%s\n", text);
    // The line must be out before the wait: a console closed during the wait
    // ends the program, and a buffered line for a file or pipe would be lost.
    std::fflush(stdout);
    wait_for_key(keys);
    close_key_input(keys);
    return 1;
}
