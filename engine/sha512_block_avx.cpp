// The AVX block function: the SSSE3 code compiled with -mavx, so that every
// vector operation takes the three-operand VEX form and the copies two-operand
// SSE needs before most shifts disappear. Chosen only where CPUID reports AVX
// and the system saves the YMM state (see sha512_cpu_x86_32.cpp).
#include "sha512_block_sse.h"
#include "sha512_block_ssse3_ops.h"

void sha512_block_avx(sha512_context* context, const unsigned char* block) {
    sse::block<ssse3_ops>(context, block);
}
