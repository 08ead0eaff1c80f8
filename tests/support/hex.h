// Hex text <-> bytes, and the one-shot digest helpers the tests share.
#ifndef QUILL_TESTS_HEX_H
#define QUILL_TESTS_HEX_H

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

using bytes = std::vector<unsigned char>;

bytes from_hex(const std::string& hex);
std::string to_hex(const unsigned char* data, std::size_t length);
inline std::string to_hex(const bytes& b) { return to_hex(b.data(), b.size()); }

// The id text for 16 bytes given as 32 lower-case hex digits: each digit
// mapped through `alphabet` (indexed by nibble value), hyphens after the 8th,
// 12th, 16th and 20th digit. Built from the hex, not from the bytes, so it
// shares nothing with the code under test.
std::string id_text_from_hex(const std::string& hex32, const char* alphabet);

// Byte i is i mod 251: no period that lines up with the 128-byte block.
bytes pattern251(std::size_t length);

} // namespace testing_support

#endif
