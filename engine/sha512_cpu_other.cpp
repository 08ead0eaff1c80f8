// Processors without block functions of their own: the portable one only.
#include "sha512_blocks.h"

namespace {

bool always() { return true; }

const sha512_block_entry entries[] = {{"portable", sha512_block_portable, always}};

} // namespace

const sha512_block_entry* sha512_block_functions(std::size_t* count) {
    *count = sizeof entries / sizeof entries[0];
    return entries;
}

sha512_block_function sha512_best_block_function() { return sha512_block_portable; }
