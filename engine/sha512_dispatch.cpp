// The engine's one dispatch point: sha512_update and sha512_transform run the
// block functions chosen for this processor from the table its family's file
// supplies.
#include "sha512_cpu.h"

namespace {

// Chosen once, while the program (or library) is being loaded, and only read
// afterwards, so hashing writes no shared data. Should a static initialiser
// elsewhere hash before this one has run, the pointer is still null and the
// portable function (the table's first) serves.
const sha512_block_entry* const chosen_entry = sha512_best_block_entry();

const sha512_block_entry& chosen() { return chosen_entry ? *chosen_entry : sha512_block_table[0]; }

} // namespace

bool sha512_usable_everywhere() { return true; }

const sha512_block_entry* sha512_block_functions(std::size_t* count) {
    *count = sha512_block_table_length;
    return sha512_block_table;
}

sha512_block_function sha512_best_block_function() { return sha512_best_block_entry()->run; }

void sha512_run_blocks(sha512_context* context, const unsigned char* blocks, std::size_t count,
                       const sha512_block_entry& entry) {
    if (entry.run_blocks) {
        entry.run_blocks(context, blocks, count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        entry.run(context, blocks + 128 * i);
}

void sha512_update(sha512_context* context, const void* data, std::uint32_t length) {
    sha512_update_with(context, data, length, chosen());
}

void sha512_transform(sha512_context* context, const unsigned char* block) {
    chosen().run(context, block);
}
