// The AVX-512 block function for 32-bit x86 (chosen only where CPUID reports
// AVX512F and AVX512VL and the system saves the opmask and ZMM state):
// EVEX code in assembler (sha512_block_avx512_x86_32.S). This file hands it
// the record and the round constants, which keep their one home in
// sha512_private.h.
#include "sha512_private.h"

extern "C" void quill_sha512_block_avx512(std::uint64_t* state, const unsigned char* block,
                                          unsigned char* schedule, const std::uint64_t* k);

void sha512_block_avx512(sha512_context* context, const unsigned char* block) {
    quill_sha512_block_avx512(context->state, block, context->buffer, sha512_round_constants);
}
