// The SSSE3 block function (compiled with -mssse3; chosen only where CPUID
// reports SSSE3).
#include "sha512_block_sse.h"
#include "sha512_block_ssse3_ops.h"

void sha512_block_ssse3(sha512_context* context, const unsigned char* block) {
    sse::block<ssse3_ops>(context, block);
}
