// The constants of the lanes of the 32-bit AVX2 block function, which it
// takes as its fifth argument (sha512_block_avx2_x86_32.S reads them in
// this order), 160 bytes: per-lane shift counts, Sigma1's in the low lane
// and Sigma0's in the high one, of the rotations e ror 14 / a ror 28 (right,
// then left) and e ror 41 / a ror 39; the low-lane mask; byte shuffles
// (pshufb) that rotate the low word right by two bytes and the high one by
// four, each word of four right by one byte, and each word of four into
// big-endian order. Included by the function's C++ side and by the
// benchmark that times its rounds as x86-64 code (bench/rounds_bench.cpp).
#ifndef QUILL_ENGINE_SHA512_AVX2_LANES_X86_32_H
#define QUILL_ENGINE_SHA512_AVX2_LANES_X86_32_H

#include <cstdint>

alignas(32) inline constexpr std::uint64_t sha512_avx2_lanes_x86_32[10][2] = {
    {14, 28},                                  // e ror 14, a ror 28: right
    {64 - 14, 64 - 28},                        // and left
    {41, 39},                                  // e ror 41, a ror 39: right
    {64 - 41, 64 - 39},                        // and left
    {~std::uint64_t(0), 0},                    // the low lane
    {0x0100070605040302, 0x0b0a09080f0e0d0c},  // two bytes, four
    {0x0007060504030201, 0x080f0e0d0c0b0a09},  // one byte, ...
    {0x0007060504030201, 0x080f0e0d0c0b0a09},  // ... four words
    {0x0001020304050607, 0x08090a0b0c0d0e0f},  // big-endian, ...
    {0x0001020304050607, 0x08090a0b0c0d0e0f}}; // ... four words

#endif
