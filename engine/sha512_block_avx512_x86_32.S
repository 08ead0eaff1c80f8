// The AVX-512 block function's body (32-bit x86 with AVX512F and AVX512VL;
// the calling contract is in sha512_block_x86_32.h, the rounds' shape in
// sha512_block_xmm_x86_32.h): the same XMM rounds as the AVX function with
// EVEX forms of two instructions it lacks, a 64-bit rotate (vprorq) and any
// three-input logic function (vpternlogq). A sigma becomes three rotates
// and one ternary XOR where AVX needs eleven shifts and XORs, and Ch and Maj
// one instruction each; Maj then needs no a ^ b kept from the last round.
// Only %xmm0-%xmm7 exist in 32-bit code, EVEX or not.

#include "sha512_block_x86_32.h"
#include "sha512_block_xmm_x86_32.h"

// vpternlogq's immediate is the truth table of its function, read with the
// destination's bit as the table's A, the second source's as B and the
// first (memory or register) source's as C.
#define TERNARY_A 0xf0
#define TERNARY_B 0xcc
#define TERNARY_C 0xaa
#define XOR3 (TERNARY_A ^ TERNARY_B ^ TERNARY_C)
// B ? A : C
#define CHOOSE (((TERNARY_B & TERNARY_A) | (~TERNARY_B & TERNARY_C)) & 0xff)
#define MAJORITY ((TERNARY_A & TERNARY_B) | (TERNARY_A & TERNARY_C) | (TERNARY_B & TERNARY_C))

// Ch(e, f, g) = e ? f : g. Both words are loaded first, as the round's
// other words meeting e are (sha512_block_xmm_x86_32.h).
.macro CH e, n
	vmovdqa	E_RING((\n) + 2), %xmm4			// f
	vmovdqa	E_RING((\n) + 1), %xmm5			// g
	vpternlogq $CHOOSE, %xmm5, \e, %xmm4
.endm

// Maj(a, b, c), bit by bit the majority of the three.
.macro MAJ a, s, n
	vmovdqa	A_RING((\n) + 2), \s			// b
	vmovdqa	A_RING((\n) + 1), %xmm6			// c
	vpternlogq $MAJORITY, %xmm6, \a, \s
.endm

.macro MAJ_START
.endm

.macro BIG_SIGMA x, r1, r2, r3
	vprorq	$\r1, \x, %xmm4
	vprorq	$\r2, \x, %xmm5
	vprorq	$\r3, \x, %xmm6
	vpternlogq $XOR3, %xmm6, %xmm5, %xmm4
.endm

.macro SMALL_SIGMA x, out, tmp, r1, r2, s
	vprorq	$\r1, \x, \out
	vprorq	$\r2, \x, \tmp
	vpsrlq	$\s, \x, \x
	vpternlogq $XOR3, \x, \tmp, \out
.endm

	.text
	.globl	SYMBOL(quill_sha512_block_avx512)
	SYMBOL_TYPE(quill_sha512_block_avx512)
	.p2align 4
SYMBOL(quill_sha512_block_avx512):
	XMM_BLOCK_BODY
	SYMBOL_SIZE(quill_sha512_block_avx512)
#ifdef __ELF__
	.section .note.GNU-stack, "", @progbits
#endif
