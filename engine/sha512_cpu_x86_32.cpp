// 32-bit x86: the vector unit does the 64-bit arithmetic where there is one.
#include "sha512_blocks.h"

namespace {

bool always() { return true; }
bool has_sse2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2");
}
bool has_ssse3() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}

const sha512_block_entry entries[] = {
    {"portable", sha512_block_portable, always},
    {"sse2", sha512_block_sse2, has_sse2},
    {"ssse3", sha512_block_ssse3, has_ssse3},
};

} // namespace

const sha512_block_entry* sha512_block_functions(std::size_t* count) {
    *count = sizeof entries / sizeof entries[0];
    return entries;
}

sha512_block_function sha512_best_block_function() {
    if (has_ssse3()) return sha512_block_ssse3;
    if (has_sse2()) return sha512_block_sse2;
    return sha512_block_portable;
}
