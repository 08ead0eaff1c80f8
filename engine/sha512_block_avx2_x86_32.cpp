// The AVX2 block function for 32-bit x86 (chosen only where CPUID reports
// AVX2 and the system saves the YMM state, and no AVX-512 function is
// usable): the rounds on pairs of words, in assembler
// (sha512_block_avx2_x86_32.S). This file hands it the record, the round
// constants, which keep their one home in sha512_private.h, and the
// constants of its lanes, whose home is here.
#include "sha512_private.h"

namespace {

// In the order the assembler reads them (sha512_block_avx2_x86_32.S), 160
// bytes: per-lane shift counts, Sigma1's in the low lane and Sigma0's in the
// high one, of the rotations e ror 14 / a ror 28 (right, then left) and
// e ror 41 / a ror 39; the low-lane mask; byte shuffles (pshufb) that
// rotate the low word right by two bytes and the high one by four, each word
// of four right by one byte, and each word of four into big-endian order.
alignas(32) const std::uint64_t lane_constants[10][2] = {
    {14, 28},                                  // e ror 14, a ror 28: right
    {64 - 14, 64 - 28},                        // and left
    {41, 39},                                  // e ror 41, a ror 39: right
    {64 - 41, 64 - 39},                        // and left
    {~std::uint64_t(0), 0},                    // the low lane
    {0x0100070605040302, 0x0b0a09080f0e0d0c},  // two bytes, four
    {0x0007060504030201, 0x080f0e0d0c0b0a09},  // one byte, ...
    {0x0007060504030201, 0x080f0e0d0c0b0a09},  // ... four words
    {0x0001020304050607, 0x08090a0b0c0d0e0f},  // big-endian, ...
    {0x0001020304050607, 0x08090a0b0c0d0e0f}}; // ... four words // ... four words

} // namespace

extern "C" void quill_sha512_block_avx2(std::uint64_t* state, const unsigned char* block,
                                        unsigned char* schedule, const std::uint64_t* k,
                                        const std::uint64_t* lanes);

void sha512_block_avx2(sha512_context* context, const unsigned char* block) {
    quill_sha512_block_avx2(context->state, block, context->buffer, sha512_round_constants,
                            lane_constants[0]);
}
