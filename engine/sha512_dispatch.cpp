// The engine's one dispatch point: it hands the public calls (sha512.cpp) the
// last entry of this processor family's table that this processor runs.
#include "sha512_private.h"

namespace {

const sha512_block_entry* last_usable_entry() {
    for (std::size_t i = sha512_block_table_length; --i > 0;)
        if (sha512_block_table[i].usable()) return &sha512_block_table[i];
    return &sha512_block_table[0];
}

// Chosen once, while the program (or library) is being loaded, and only read
// afterwards, so hashing writes no shared data. Should a static initialiser
// elsewhere hash before this one has run, the pointer is still null and the
// portable function (the table's first) serves.
const sha512_block_entry* const chosen_entry = last_usable_entry();

} // namespace

const sha512_block_entry& sha512_chosen_entry() {
    return chosen_entry ? *chosen_entry : sha512_block_table[0];
}
