// What each processor family's file (sha512_cpu_*.cpp, one chosen by the
// build) supplies to the dispatch point: the table of block functions built
// into this binary and the rule that picks one. Not part of the public
// interface.
#ifndef QUILL_ENGINE_SHA512_CPU_H
#define QUILL_ENGINE_SHA512_CPU_H

#include "sha512_blocks.h"

#include <cstddef>

// The block functions, the portable one first, the chosen one for a processor
// that runs them all last.
extern const sha512_block_entry sha512_block_table[];
extern const std::size_t sha512_block_table_length;

// For a table entry that every processor of the family runs.
bool sha512_usable_everywhere();

#endif
