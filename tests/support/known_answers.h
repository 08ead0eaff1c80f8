/* Facts the tests check against that no vector file holds, usable from C and
 * C++. Fingerprints live in tests/vectors/. */
#ifndef QUILL_TESTS_KNOWN_ANSWERS_H
#define QUILL_TESTS_KNOWN_ANSWERS_H

/* The id alphabet as documented for callers (nibble 0 first); it must never
 * change. */
#define QUILL_DOCUMENTED_ID_ALPHABET "4F0A92C7E15B3D86"

#endif
