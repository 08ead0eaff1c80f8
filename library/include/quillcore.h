/* quillcore: SHA-512 file fingerprints and identifier pairs for calling
 * programs, in C or C++.
 *
 * Windows: quillcore.dll, 32-bit or 64-bit (a caller loads the one built for
 * its own kind), exports get_id (ordinal 1), get_hash (ordinal 2) and
 * get_hash_w (ordinal 3) by plain name; on 32-bit all are __stdcall, on 64-bit
 * Windows has one calling convention. Link with quillcore.lib (Microsoft
 * format: MSVC, lld-link, mingw-w64) or libquillcore.dll.a (mingw-w64), or
 * load the DLL and resolve any name or ordinal. Elsewhere: libquillcore.so.1
 * with get_hash and get_id (file names there are bytes: get_hash takes any).
 *
 * The functions are re-entrant and may be called from any number of threads
 * at once. They keep no state between calls and no pointer to any argument;
 * every buffer stays the caller's. Nothing needs setting up first. None
 * checks its pointers: a null or too-small buffer breaks the contract. */
#ifndef QUILLCORE_H
#define QUILLCORE_H

#include "quillcore_export.h"

#include <stdint.h>
#ifdef _WIN32
#include <stddef.h> /* wchar_t, in C */
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the fingerprint text of the file at `path` (a NUL-terminated narrow
 * path, used as given) into `text`, which must hold at least 129 bytes: 128
 * lower-case hex characters of D12 and a NUL, where D1 is SHA-512 of the
 * file's bytes and D(k+1) is SHA-512 of the 64 bytes of Dk.
 *
 * On Windows the C runtime reads `path` in the ANSI code page, so a name with
 * characters outside that page cannot be given here: use get_hash_w.
 *
 * Returns non-zero exactly when the text was written. On 32-bit builds the
 * value is the address of the text's NUL (text + 128); on 64-bit builds, where
 * an address does not fit in 32 bits, it is 1. Test it only against zero.
 *
 * Returns 0 when the file cannot be opened for binary reading (missing, a
 * directory, no permission, locked), when it vanishes or is locked between
 * the check and the read, and when a read fails part-way. Then `text` holds
 * an empty string: its first 64 bytes are zero and bytes 64 onwards are left
 * as they were. No message is written and no error code is set; on Windows
 * the thread's last-error value is whatever the failed open left there.
 *
 * Uses up to about 20 KiB of the calling thread's stack: the 16 KiB read
 * buffer, up to 2 KiB of hashing work and, on the first call in a process,
 * whatever the system's loader takes to bind the C runtime's functions. */
QUILLCORE_EXPORT int32_t QUILLCORE_CALL get_hash(const char* path, char* text);

#ifdef _WIN32
/* Windows only: get_hash for a NUL-terminated UTF-16 path, which can name
 * any file whatever the ANSI code page. The same text, the same result, the
 * same failures, and the same access and sharing when the file is opened.
 * A path whose full form runs to 260 characters or more is opened through
 * its \\?\ form, made from the full path as Windows itself makes it; a path
 * already in the \\?\ or \\.\ form is used as given. While such a long path
 * is opened, the call takes 64 KiB more of the stack. */
QUILLCORE_EXPORT int32_t QUILLCORE_CALL get_hash_w(const wchar_t* path, char* text);
#endif

/* Writes an identifier pair derived from the `length` bytes at `data` (only
 * read) into `first` and `second`, at least 37 bytes each: 36 characters in
 * 8-4-4-4-12 groups separated by '-' (at positions 8, 13, 18 and 23), then a
 * NUL at 36. Both are always written in full; nothing is written past them.
 *
 * The pair comes from D11 of the chain above, started at the caller's bytes:
 * `first` from its bytes 0-15, `second` from bytes 16-31, each byte as two
 * characters (high nibble first) of this alphabet, indexed by nibble value:
 *
 *     nibble:    0123456789abcdef
 *     character: 4F0A92C7E15B3D86
 *
 * The alphabet is part of the format and never changes. Length 0 never reads
 * `data` (null is fine) and always gives the same pair. Under 1 KiB of stack. */
QUILLCORE_EXPORT void QUILLCORE_CALL get_id(const void* data, uint32_t length, char* first,
                                            char* second);

#ifdef __cplusplus
}
#endif

#endif
