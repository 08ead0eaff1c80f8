#include "clipboard_fingerprint.h"
#include "fingerprint_hex.h"

namespace {

bool is_white_space(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

} // namespace

bool parse_fingerprint_text(std::u16string_view text, std::string& out) {
    while (!text.empty() && is_white_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_white_space(text.back()))
        text.remove_suffix(1);
    return fingerprint_in_lower_case(text, out);
}
