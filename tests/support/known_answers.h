/* Answers the tests check against, one home for each, usable from C and C++. */
#ifndef QUILL_TESTS_KNOWN_ANSWERS_H
#define QUILL_TESTS_KNOWN_ANSWERS_H

/* The fingerprint text of the three bytes "abc". */
#define QUILL_ABC_FINGERPRINT                                                                      \
    "e74c327efe6858b0778f61f9feff3da0cf110b62f5a6726b017b45923adb9fcf"                             \
    "3931c66f7d668fff7a871d9ff283c598da21b52087b4d1c6a23cd4a002b06bfd"

/* The id alphabet as documented for callers (nibble 0 first); it must never
 * change. */
#define QUILL_DOCUMENTED_ID_ALPHABET "4F0A92C7E15B3D86"

#endif
