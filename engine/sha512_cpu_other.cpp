// Processors without block functions of their own: the portable one only.
#include "sha512_private.h"

#include <iterator>

extern const sha512_block_entry sha512_block_table[] = {
    {"portable", sha512_block_portable, sha512_usable_everywhere},
};
extern const std::size_t sha512_block_table_length = std::size(sha512_block_table);
