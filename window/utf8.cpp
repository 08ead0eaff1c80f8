/*
 * Converts between UTF-16 and UTF-8 one code point at a time, refusing ill-formed input both ways.
 * Each direction first decodes and checks its source, then hands the code point to the
 * append_code_point overload for its output. Those overloads check nothing, so a new caller must
 * pass only valid code points.
 */
#include "utf8.h"

namespace {

bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void append_code_point(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte takes the high bits and each later byte six more: U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void append_code_point(char32_t c, std::u16string& out) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The offset from 0x10000 has 20 bits, ten for each surrogate: U+1F600 has the offset
        // 0xF600 and becomes D83D DE00.
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// RFC 3629's table of well-formed sequences: the lead byte gives the length
// and the range the second byte must fall in (which rules out overlong forms,
// surrogates and values past U+10FFFF); every later byte is 80 to BF.
struct sequence_form {
    unsigned char lead_low, lead_high;
    std::size_t length;
    unsigned char second_low, second_high;
};
constexpr sequence_form sequence_forms[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// Null for a byte that starts no longer sequence, such as a stray continuation byte. ASCII has no
// entry either, so the caller deals with it first.
const sequence_form* form_of(unsigned char lead) {
    for (const sequence_form& f : sequence_forms)
        if (lead >= f.lead_low && lead <= f.lead_high) return &f;
    return nullptr;
}

bool is_continuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

} // namespace

bool append_utf8(std::u16string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate at the very end fails the size test and falls through to the refusal
        // below.
        if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (is_high_surrogate(c) || is_low_surrogate(c)) {
            return false;
        }
        append_code_point(c, out);
    }
    return true;
}

bool append_utf16(std::string_view bytes, std::u16string& out) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        const sequence_form* form = form_of(lead);
        // This length test keeps every bytes[i + k] below inside the view.
        if (!form || bytes.size() - i < form->length) return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < form->second_low || second > form->second_high) return false;
        // The lead byte's payload bits: 5, 4 or 3 for a length of 2, 3 or 4.
        char32_t c = lead & (0x7F >> form->length);
        // Starts at the second byte, whose range is checked but whose bits are not yet taken. For
        // E2 82 AC, c goes from 2 to 0x82 to 0x20AC.
        for (std::size_t k = 1; k < form->length; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + k]);
            if (!is_continuation(b)) return false;
            c = (c << 6) | (b & 0x3F);
        }
        append_code_point(c, out);
        i += form->length;
    }
    return true;
}
