// The engine's one dispatch point: sha512_transform runs the block function
// chosen for this processor.
#include "sha512_blocks.h"

namespace {

// Chosen once, while the program (or library) is being loaded, and only read
// afterwards, so hashing writes no shared data. Should a static initialiser
// elsewhere hash before this one has run, the pointer is still null and the
// portable function serves.
const sha512_block_function chosen_block_function = sha512_best_block_function();

} // namespace

void sha512_transform(sha512_context* context, const unsigned char* block) {
    const sha512_block_function run = chosen_block_function;
    (run ? run : sha512_block_portable)(context, block);
}
