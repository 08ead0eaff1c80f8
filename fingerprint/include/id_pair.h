// An identifier pair: two 36-character texts in 8-4-4-4-12 groups, cut from
// D11 of a chain started at the caller's bytes (D1 is their SHA-512 digest,
// D(k+1) the digest of Dk's 64 bytes). The first text comes from D11 bytes
// 0-15, the second from bytes 16-31.
//
// The texts are written with the id alphabet below, indexed by nibble value.
// It is part of the format: callers compare identifiers across versions, so
// it never changes.
#ifndef QUILL_FINGERPRINT_ID_PAIR_H
#define QUILL_FINGERPRINT_ID_PAIR_H

#include <cstdint>

//                         nibble: 0123456789abcdef
inline constexpr char id_alphabet[] = "4F0A92C7E15B3D86";

// Writes the two alphabet characters of `byte` (high nibble first) at out[0]
// and out[1]. No terminator.
void put_id_hex_byte(unsigned char byte, char* out);

// Fills `first` and `second` (at least 37 bytes each, owned by the caller)
// with the two id texts, each NUL-terminated at position 36. `data` is read
// only; with length 0 it is never read and may be null. Re-entrant.
void derive_id_pair(const void* data, std::uint32_t length, char* first, char* second);

#endif
