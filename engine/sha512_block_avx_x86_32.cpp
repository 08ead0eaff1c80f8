// The AVX block function (32-bit x86; chosen only where CPUID reports AVX and
// the system saves the YMM state): three-operand VEX code in assembler
// (sha512_block_avx_x86_32.S). This file hands it the record and the round
// constants, which keep their one home in sha512_private.h.
#include "sha512_private.h"

extern "C" void quill_sha512_block_avx(std::uint64_t* state, const unsigned char* block,
                                       unsigned char* schedule, const std::uint64_t* k);

void sha512_block_avx(sha512_context* context, const unsigned char* block) {
    quill_sha512_block_avx(context->state, block, context->buffer, sha512_round_constants);
}
