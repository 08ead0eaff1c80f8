// Where one key ends in the bytes a terminal sends for it. A key may arrive as
// several bytes (an escape sequence for an arrow or function key, a UTF-8
// character); the wait reads them all so that none is left for the shell.
#ifndef QUILL_TOOL_TERMINAL_KEY_H
#define QUILL_TOOL_TERMINAL_KEY_H

#include <cstddef>

// True when bytes[0] to bytes[count - 1] are one whole key:
// - a single byte other than ESC (0x1B), or a whole UTF-8 character;
// - ESC "[" parameters and a final byte from 0x40 to 0x7E (cursor, editing
//   and function keys), or ESC "O" and one byte;
// - ESC and one other byte (Alt with a key).
// A lone ESC is not yet whole: whether more follows is known only by waiting
// briefly. A sequence that runs past terminal_key_longest bytes counts as
// whole, so a reader never waits for more than that.
bool terminal_key_complete(const unsigned char* bytes, std::size_t count);

inline constexpr std::size_t terminal_key_longest = 32;

#endif
