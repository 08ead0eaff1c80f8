// The library's exports: thin shells over the fingerprint derivations. There
// is no load or unload handler and nothing outlives a call. get_hash_w, for
// Windows alone, is in quillcore_win32.cpp.
#include "quillcore.h"

#include "hash_file.h"
#include "id_pair.h"

#include <cstdint>

extern "C" std::int32_t QUILLCORE_CALL get_hash(const char* path, char* text) {
    return hash_file(path, text);
}

extern "C" void QUILLCORE_CALL get_id(const void* data, std::uint32_t length, char* first,
                                      char* second) {
    derive_id_pair(data, length, first, second);
}
