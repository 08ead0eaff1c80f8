// The fingerprint a user has copied, to compare the rows with.
#ifndef QUILL_WINDOW_CLIPBOARD_FINGERPRINT_H
#define QUILL_WINDOW_CLIPBOARD_FINGERPRINT_H

#include <string>
#include <string_view>

// True when the clipboard's `text` is a fingerprint: exactly 128 hex digits
// in either case once the white space around it (blank, tab, CR, LF) is
// ignored, as a copied line or a copied word brings it. `out` then holds the
// digits in lower case, as the rows show them; it is left alone otherwise.
bool parse_fingerprint_text(std::u16string_view text, std::string& out);

#endif
