// The engine's one dispatch point: sha512_transform runs the block function
// chosen for this processor from the table its family's file supplies.
#include "sha512_cpu.h"

namespace {

// Chosen once, while the program (or library) is being loaded, and only read
// afterwards, so hashing writes no shared data. Should a static initialiser
// elsewhere hash before this one has run, the pointer is still null and the
// portable function serves.
const sha512_block_function chosen_block_function = sha512_best_block_function();

} // namespace

bool sha512_usable_everywhere() { return true; }

const sha512_block_entry* sha512_block_functions(std::size_t* count) {
    *count = sha512_block_table_length;
    return sha512_block_table;
}

void sha512_transform(sha512_context* context, const unsigned char* block) {
    const sha512_block_function run = chosen_block_function;
    (run ? run : sha512_block_portable)(context, block);
}
