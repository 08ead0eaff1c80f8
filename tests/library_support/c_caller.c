/* A C caller of quillcore, linked against it the ordinary way, as in the
 * README: fingerprints a file it writes itself, then a missing one, and
 * derives the pair of the empty block. Exit status 0 when all is as expected. */
#include "quillcore.h"
#include "support/known_answers.h"

#include <stdio.h>
#include <string.h>

static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "quillcore-c-caller.tmp";
    char text[129];
    char first[37], second[37];
    FILE* f = fopen(path, "wb");
    check(f != NULL, "writing the sample file");
    if (f) {
        fputs("abc", f);
        fclose(f);
    }

    check(get_hash(path, text) != 0, "get_hash succeeds");
    check(strcmp(text, QUILL_ABC_FINGERPRINT) == 0, "fingerprint of abc");
    printf("%s\n", text);
    remove(path);

    memset(text, 'x', sizeof text);
    check(get_hash(path, text) == 0, "get_hash fails on a missing file");
    check(text[0] == '\0' && text[63] == '\0' && text[64] == 'x', "empty text on failure");

    get_id(NULL, 0, first, second);
    check(strlen(first) == 36 && strlen(second) == 36, "id texts are 36 characters");
    check(first[8] == '-' && first[13] == '-' && first[18] == '-' && first[23] == '-',
          "hyphens at 8, 13, 18, 23");
    printf("%s %s\n", first, second);
    return failures == 0 ? 0 : 1;
}
