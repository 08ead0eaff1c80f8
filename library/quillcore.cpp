// The library's two exports: thin shells over the fingerprint derivations.
// There is no load or unload handler and nothing outlives a call.
#include "quillcore.h"

#include "file_fingerprint.h"
#include "id_pair.h"

#include <cstdint>
#include <cstring>

namespace {

// get_hash's success value. Where an address fits in the 32-bit result it is
// the address of the text's NUL; a truncated 64-bit address could be zero, so
// there the value is 1.
std::int32_t success_value(const char* end) {
    if constexpr (sizeof end <= sizeof(std::int32_t))
        return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(end));
    else
        return 1;
}

} // namespace

extern "C" std::int32_t QUILLCORE_CALL get_hash(const char* path, char* text) {
    std::memset(text, 0, 64);
    if (!file_is_readable(path)) return 0;
    // Null when the file went or was locked after the check, or a read
    // failed: the text is then empty again, as for a failed check.
    const char* end = compute_file_fingerprint(path, text);
    return end ? success_value(end) : 0;
}

extern "C" void QUILLCORE_CALL get_id(const void* data, std::uint32_t length, char* first,
                                      char* second) {
    derive_id_pair(data, length, first, second);
}
