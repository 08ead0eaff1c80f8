// The clipboard as the list window uses it: Copy puts text on it, and a
// fingerprint on it (put there by any program) is compared with every row.
#ifndef QUILL_WINDOW_CLIPBOARD_WIN32_H
#define QUILL_WINDOW_CLIPBOARD_WIN32_H

#include <windows.h>

#include <string>

// Puts `text` on the clipboard as Unicode text; false when the clipboard
// could not be had (another program holding it open).
bool put_on_clipboard(HWND owner, const std::wstring& text);

// The clipboard's Unicode text; empty when it holds none, or more than
// `most` characters (a fingerprint with some white space around it is short:
// a whole document put there need not be copied to find that it is none).
std::wstring clipboard_text(HWND owner, std::size_t most);

#endif
