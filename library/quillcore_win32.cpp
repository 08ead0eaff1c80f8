// Windows: get_hash by a UTF-16 path, which reaches every name the file
// system holds whatever the ANSI code page, and long ones too.
#include "quillcore.h"

#include "hash_file.h"

#include <cstdint>

extern "C" std::int32_t QUILLCORE_CALL get_hash_w(const wchar_t* path, char* text) {
    return hash_file(path, text);
}
