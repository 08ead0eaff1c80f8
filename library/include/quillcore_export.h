/* How quillcore's exports are declared: the calling convention and the
 * export mark. Included by quillcore.h; callers need not include it. */
#ifndef QUILLCORE_EXPORT_H
#define QUILLCORE_EXPORT_H

/* __stdcall on 32-bit Windows: the callee removes its arguments (8 bytes for
 * get_hash and get_hash_w, 16 for get_id). Other targets have one convention,
 * so it is empty. */
#if defined(_WIN32) && !defined(_WIN64)
#define QUILLCORE_CALL __stdcall
#else
#define QUILLCORE_CALL
#endif

/* On Windows the export table comes from quillcore.def alone (plain names,
 * fixed ordinals); a dllexport mark as well would export each name twice. On
 * ELF the library is built with hidden visibility, and only what carries this
 * mark is exported. */
#if defined(_WIN32)
#define QUILLCORE_EXPORT
#elif defined(__GNUC__)
#define QUILLCORE_EXPORT __attribute__((visibility("default")))
#else
#define QUILLCORE_EXPORT
#endif

#endif
