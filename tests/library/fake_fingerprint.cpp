// Stand-ins for the fingerprint derivations, so that get_hash's own steps can
// be driven into cases a real file cannot reach on demand.
#include "library/fake_fingerprint.h"

#include "file_fingerprint.h"
#include "id_pair.h"

#include <cstring>

fake_fingerprint_state fake_fingerprint;

int file_is_readable(const char*) {
    ++fake_fingerprint.probes;
    return fake_fingerprint.probe_result;
}

char* compute_file_fingerprint(const char*, char* text) {
    ++fake_fingerprint.computes;
    std::memset(text, 0, 64);
    if (!fake_fingerprint.reading_open_succeeds) return nullptr;
    std::memset(text, 'a', 128);
    text[128] = '\0';
    return text + 128;
}

void derive_id_pair(const void*, std::uint32_t, char* first, char* second) {
    std::strcpy(first, "unused");
    std::strcpy(second, "unused");
}
