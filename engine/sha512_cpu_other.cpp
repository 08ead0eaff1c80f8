// Processors without block functions of their own: the portable one only.
#include "sha512_cpu.h"

#include <iterator>

extern const sha512_block_entry sha512_block_table[] = {
    {"portable", sha512_block_portable, sha512_usable_everywhere},
};
extern const std::size_t sha512_block_table_length = std::size(sha512_block_table);

const sha512_block_entry* sha512_best_block_entry() { return &sha512_block_table[0]; }
