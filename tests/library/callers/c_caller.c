/* A C caller of quillcore, linked against it the ordinary way, as in the
 * README: fingerprints a file of "abc" it writes itself, then a missing one,
 * and derives the pair of the empty block; on Windows also a file with a name
 * outside every ANSI code page, through get_hash_w. Prints the fingerprint as
 * its first line and the pair as its second.
 *
 *     c_caller [<path> [<expected fingerprint of abc>]]
 *
 * Exit status 0 when all is as expected. It is also built on its own against
 * installed and released trees, with nothing of the test support beside it:
 * whoever runs it takes the expected text from tests/vectors/chain12.tsv and
 * passes it, or compares the first line. */
#include "quillcore.h"

#include <stdio.h>
#include <string.h>

/* The expected fingerprint of "abc", from the command line; null: not checked
 * here. */
static const char* abc_fingerprint = NULL;

static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* Writes "abc" to the file `f` opened for writing (null when it was not). */
static void write_abc(FILE* f, const char* what) {
    check(f != NULL, what);
    if (f) {
        fputs("abc", f);
        fclose(f);
    }
}

#ifdef _WIN32
/* `path` (ASCII) with a Greek capital omega added, written with "abc" and
 * fingerprinted by that UTF-16 name. */
static void check_utf16_name(const char* path) {
    wchar_t name[300];
    char text[129];
    size_t n = 0;
    for (; path[n] != '\0' && n < 290; ++n)
        name[n] = (wchar_t)(unsigned char)path[n];
    name[n++] = 0x03A9;
    name[n] = 0;
    write_abc(_wfopen(name, L"wb"), "writing the sample file by a UTF-16 name");
    check(get_hash_w(name, text) != 0, "get_hash_w succeeds");
    if (abc_fingerprint)
        check(strcmp(text, abc_fingerprint) == 0, "fingerprint of abc by a UTF-16 name");
    _wremove(name);
}
#endif

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "quillcore-c-caller.tmp";
    if (argc > 2) abc_fingerprint = argv[2];
    char text[129];
    char first[37], second[37];
    write_abc(fopen(path, "wb"), "writing the sample file");

    check(get_hash(path, text) != 0, "get_hash succeeds");
    if (abc_fingerprint) check(strcmp(text, abc_fingerprint) == 0, "fingerprint of abc");
    printf("%s\n", text);
    remove(path);
#ifdef _WIN32
    check_utf16_name(path);
#endif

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
