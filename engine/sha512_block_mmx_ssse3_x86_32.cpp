// The MMX block function for 32-bit x86 with SSSE3: the rounds in the eight
// MMX registers and the schedule in XMM registers, written in assembler
// (sha512_block_mmx_ssse3_x86_32.S) because the compiler will not keep eight words
// in MMX registers across a round. This file hands it the record and the
// round constants, which keep their one home in sha512_private.h.
#include "sha512_private.h"

extern "C" void quill_sha512_block_mmx_ssse3(std::uint64_t* state, const unsigned char* block,
                                             unsigned char* schedule, const std::uint64_t* k);

void sha512_block_mmx_ssse3(sha512_context* context, const unsigned char* block) {
    quill_sha512_block_mmx_ssse3(context->state, block, context->buffer, sha512_round_constants);
}
