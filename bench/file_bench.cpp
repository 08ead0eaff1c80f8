// Prints the fingerprint of the file named on the command line: the file
// fingerprint without the console tool, for whole-file timings.
#include "file_fingerprint.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quill_file_bench FILE\n");
        return 2;
    }
    char text[129];
    if (!compute_file_fingerprint(argv[1], text)) return 1;
    std::printf("%s\n", text);
    return 0;
}
