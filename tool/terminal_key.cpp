#include "terminal_key.h"

namespace {

constexpr unsigned char escape = 0x1B;

// The number of bytes of the UTF-8 character that `lead` starts; 1 for any
// byte that starts none.
std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool utf8_complete(const unsigned char* bytes, std::size_t count) {
    // A byte that cannot continue the character ends it early, as it stands.
    if (!is_continuation(bytes[count - 1]) && count > 1) return true;
    return count >= utf8_length(bytes[0]);
}

bool escape_sequence_complete(const unsigned char* bytes, std::size_t count) {
    if (count == 1) return false;
    if (bytes[1] == '[') {
        // The Linux console sends F1 to F5 as ESC "[[" and a letter.
        if (count == 3 && bytes[2] == '[') return false;
        return count >= 3 && bytes[count - 1] >= 0x40 && bytes[count - 1] <= 0x7E;
    }
    if (bytes[1] == 'O') return count >= 3;
    return true;
}

} // namespace

bool terminal_key_complete(const unsigned char* bytes, std::size_t count) {
    if (count == 0) return false;
    if (count >= terminal_key_longest) return true;
    if (bytes[0] == escape) return escape_sequence_complete(bytes, count);
    return utf8_complete(bytes, count);
}
