// The AVX2 block function for 32-bit x86 (chosen only where CPUID reports
// AVX2 and the system saves the YMM state, and no AVX-512 function is
// usable): the rounds on pairs of words, in assembler
// (sha512_block_avx2_x86_32.S). This file hands it the record, the round
// constants, which keep their one home in sha512_private.h, and the
// constants of its lanes (sha512_avx2_lanes_x86_32.h).
#include "sha512_avx2_lanes_x86_32.h"
#include "sha512_private.h"

extern "C" void quill_sha512_block_avx2(std::uint64_t* state, const unsigned char* block,
                                        unsigned char* schedule, const std::uint64_t* k,
                                        const std::uint64_t* lanes);

void sha512_block_avx2(sha512_context* context, const unsigned char* block) {
    quill_sha512_block_avx2(context->state, block, context->buffer, sha512_round_constants,
                            sha512_avx2_lanes_x86_32[0]);
}
