// The AVX block function's body (32-bit x86; the calling contract is in
// sha512_block_x86_32.h, the rounds' shape in sha512_block_xmm_x86_32.h): the
// rounds and the schedule in XMM registers with three-operand VEX
// instructions, so no register is copied before a shift and a sigma's six
// shifts run side by side.

#include "sha512_block_x86_32.h"
#include "sha512_block_xmm_x86_32.h"

// Ch(e, f, g) = ((f ^ g) & e) ^ g
.macro CH e, n
	vmovdqa	E_RING((\n) + 2), %xmm4			// f
	vmovdqa	E_RING((\n) + 1), %xmm5			// g
	vpxor	%xmm5, %xmm4, %xmm4
	vpand	\e, %xmm4, %xmm4
	vpxor	%xmm5, %xmm4, %xmm4
.endm

// Maj(a, b, c) = ((a ^ b) & (b ^ c)) ^ b, b ^ c being the last round's a ^ b,
// kept in the AB ring.
.macro MAJ a, s, n
	vmovdqa	A_RING((\n) + 2), %xmm6			// b
	vmovdqa	AB_RING((\n) + 1), %xmm7		// b ^ c
	vpxor	%xmm6, \a, \s				// a ^ b
	vmovdqa	\s, AB_RING(\n)
	vpand	%xmm7, \s, \s
	vpxor	%xmm6, \s, \s
.endm

// b ^ c of the state, as the last a ^ b.
.macro MAJ_START
	vmovq	8(%esi), %xmm4
	vmovq	16(%esi), %xmm5
	vpxor	%xmm5, %xmm4, %xmm4
	vmovdqa	%xmm4, AB_RING(1)
.endm

// The right and the left shift of each rotation, in two chains.
.macro BIG_SIGMA x, r1, r2, r3
	vpsrlq	$\r1, \x, %xmm4
	vpsrlq	$\r2, \x, %xmm5
	vpxor	%xmm5, %xmm4, %xmm4
	vpsrlq	$\r3, \x, %xmm5
	vpsllq	$(64 - \r1), \x, %xmm6
	vpxor	%xmm6, %xmm5, %xmm5
	vpsllq	$(64 - \r2), \x, %xmm6
	vpxor	%xmm6, %xmm4, %xmm4
	vpsllq	$(64 - \r3), \x, %xmm6
	vpxor	%xmm6, %xmm5, %xmm5
	vpxor	%xmm5, %xmm4, %xmm4
.endm

// One chain: the schedule has no a or e waiting on it.
.macro SMALL_SIGMA x, out, tmp, r1, r2, s
	vpsrlq	$\s, \x, \out
	vpsrlq	$\r1, \x, \tmp
	vpxor	\tmp, \out, \out
	vpsrlq	$\r2, \x, \tmp
	vpxor	\tmp, \out, \out
	vpsllq	$(64 - \r1), \x, \tmp
	vpxor	\tmp, \out, \out
	vpsllq	$(64 - \r2), \x, \tmp
	vpxor	\tmp, \out, \out
.endm

	.text
	.globl	SYMBOL(quill_sha512_block_avx)
	SYMBOL_TYPE(quill_sha512_block_avx)
	.p2align 4
SYMBOL(quill_sha512_block_avx):
	XMM_BLOCK_BODY
	SYMBOL_SIZE(quill_sha512_block_avx)
#ifdef __ELF__
	.section .note.GNU-stack, "", @progbits
#endif
