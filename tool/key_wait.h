// The key wait: one key press at the console (Windows) or the controlling
// terminal (POSIX), never standard input, so redirecting standard input
// neither ends nor changes it.
#ifndef QUILL_TOOL_KEY_WAIT_H
#define QUILL_TOOL_KEY_WAIT_H

#include <cstdint>

// The console's input or the terminal, opened when the program starts so that
// keys pressed while the file is hashed are already queued for the wait.
struct key_input {
    std::intptr_t handle; // no_key_input when there is no console or terminal
};

inline constexpr std::intptr_t no_key_input = -1;

key_input open_key_input();

// Waits for one key press, with every input mode switched off for the wait
// (no echo, no line input, Ctrl+C an ordinary key) and the saved mode restored
// afterwards. Keys typed earlier are not discarded: the first ends the wait at
// once. Returns at once without a console or terminal, or when reading fails.
void wait_for_key(key_input input);

void close_key_input(key_input input);

#endif
