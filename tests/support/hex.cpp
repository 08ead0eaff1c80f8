#include "support/hex.h"

namespace testing_support {

namespace {
int nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bytes from_hex(const std::string& hex) {
    bytes out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return {};
        out.push_back(static_cast<unsigned char>(hi << 4 | lo));
    }
    return out;
}

std::string to_hex(const unsigned char* data, std::size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * length);
    for (std::size_t i = 0; i < length; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

std::string id_text_from_hex(const std::string& hex32, const char* alphabet) {
    std::string out;
    for (std::size_t i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
        out += alphabet[nibble(hex32[i])];
    }
    return out;
}

bytes pattern251(std::size_t length) {
    bytes out(length);
    for (std::size_t i = 0; i < length; ++i)
        out[i] = static_cast<unsigned char>(i % 251);
    return out;
}

} // namespace testing_support
