// The MMX block function's body (32-bit x86 with SSSE3; the calling contract
// is in sha512_block_x86_32.h): the rounds in MMX registers, the message
// schedule two words at a time in XMM registers. Sixteen registers in all,
// against eight for the intrinsics, whose compiled form keeps spilling the
// new e on the round's critical path. Ends with emms: the MMX registers are
// the x87 ones, MMX code leaves every one of them marked in use, and the
// caller's next floating-point load would find the x87 stack full.
//
// What bounds this code on a current processor is the number of vector
// operations, not loads: so every word a round only reads (b, c, d, f, g, h)
// comes from memory, where each round leaves its new a and e, and MMX copies
// (which, unlike XMM ones, take an execution slot) are kept few. A word from
// memory that meets a or e is loaded into a register first, so that the load
// runs ahead instead of adding its latency to the round's critical path.

#include "sha512_block_x86_32.h"

// Frame: a(n) and e(n), the words rounds n made, in rings of four (round n
// finds b = a(n-2), c = a(n-3), d = a(n-4), likewise f, g, h); a(n) ^ a(n-1)
// in a ring of two, for the next round's Maj; the byte-reversal mask.
#define A_RING(n) (8 * ((n) % 4))(%esp)
#define E_RING(n) (32 + 8 * ((n) % 4))(%esp)
#define AB_RING(n) (64 + 8 * ((n) % 2))(%esp)
#define MASK 80(%esp)
#define FRAME 96

// Round n, n + 4 written so that no index goes negative: a and e (the words
// of round n - 1) in registers, which the round destroys; leaves the new a in
// s and the new e in t, and both in the rings.
//   T1 = h + W + K + Ch(e, f, g) + Sigma1(e), new e = T1 + d,
//   new a = T1 + Maj(a, b, c) + Sigma0(a),
//   Maj(a, b, c) = ((a ^ b) & (b ^ c)) ^ b, b ^ c being the last round's a ^ b
.macro ROUND a, e, s, t, n
	movq	E_RING((\n) + 4), \t		// h
	paddq	W_SLOT(\n), \t
	paddq	K_WORD(\n), \t
	movq	E_RING((\n) + 2), %mm4		// f
	movq	E_RING((\n) + 1), %mm5		// g
	pxor	%mm5, %mm4
	pand	\e, %mm4
	pxor	%mm5, %mm4			// Ch(e, f, g)
	paddq	%mm4, \t
	// Sigma1(e) = e ror 14 ^ e ror 18 ^ e ror 41, in %mm4
	movq	\e, %mm4
	psrlq	$14, %mm4
	movq	\e, %mm5
	psrlq	$18, %mm5
	pxor	%mm5, %mm4
	psrlq	$23, %mm5
	pxor	%mm5, %mm4
	psllq	$23, \e
	pxor	\e, %mm4
	psllq	$23, \e
	pxor	\e, %mm4
	psllq	$4, \e
	pxor	\e, %mm4
	paddq	%mm4, \t			// T1
	// Maj(a, b, c) + T1, in s
	movq	A_RING((\n) + 2), \s		// b, loaded twice: a load
	movq	A_RING((\n) + 2), %mm6		// is cheaper than an MMX copy
	movq	AB_RING((\n) + 1), %mm7		// b ^ c
	pxor	\a, \s
	movq	\s, AB_RING(\n)
	pand	%mm7, \s
	pxor	%mm6, \s			// Maj
	movq	A_RING((\n) + 4), %mm7		// d
	paddq	\t, \s
	paddq	%mm7, \t			// new e
	movq	\t, E_RING(\n)
	// Sigma0(a) = a ror 28 ^ a ror 34 ^ a ror 39, in %mm6
	movq	\a, %mm6
	psrlq	$28, %mm6
	movq	\a, %mm7
	psrlq	$34, %mm7
	pxor	%mm7, %mm6
	psrlq	$5, %mm7
	pxor	%mm7, %mm6
	psllq	$25, \a
	pxor	\a, %mm6
	psllq	$5, \a
	pxor	\a, %mm6
	psllq	$6, \a
	pxor	\a, %mm6
	paddq	%mm6, \s			// new a
	movq	\s, A_RING(\n)
.endm

// dst = W(t), W(t+1): one unaligned load, or two halves where the pair wraps
// round the end of the schedule.
.macro LOAD_WORDS dst, t
	.if ((\t) % 16) == 15
	movq	W_SLOT(15), \dst
	movhps	W_SLOT(0), \dst
	.else
	movdqu	W_SLOT(\t), \dst
	.endif
.endm

// W(n), W(n+1) for 16 <= n < 80 (n even), over W(n-16), W(n-15):
// sigma1(W(n-2), W(n-1)) + W(n-7), W(n-6) + sigma0(W(n-15), W(n-14)) +
// W(n-16), W(n-15). %xmm4 holds the pair made last, W(n-2), W(n-1), and
// receives this one. Copies between XMM registers cost no execution slot on
// current processors (they are renamed away), unlike MMX ones.
.macro SCHEDULE n
	// sigma1(x) = x ror 19 ^ x ror 61 ^ x >> 6
	movdqa	%xmm4, %xmm0
	movdqa	%xmm4, %xmm1
	psrlq	$6, %xmm0
	psllq	$3, %xmm1
	pxor	%xmm1, %xmm0
	psllq	$42, %xmm1
	pxor	%xmm1, %xmm0
	psrlq	$19, %xmm4
	pxor	%xmm4, %xmm0
	psrlq	$42, %xmm4
	pxor	%xmm4, %xmm0
	// sigma0(x) = x ror 1 ^ x ror 8 ^ x >> 7
	LOAD_WORDS %xmm2, (\n) + 1
	movdqa	%xmm2, %xmm3
	movdqa	%xmm2, %xmm4
	psrlq	$1, %xmm2
	psllq	$56, %xmm3
	pxor	%xmm3, %xmm2
	psllq	$7, %xmm3
	pxor	%xmm3, %xmm2
	psrlq	$7, %xmm4
	pxor	%xmm4, %xmm2
	psrlq	$1, %xmm4
	pxor	%xmm4, %xmm2
	paddq	%xmm2, %xmm0
	LOAD_WORDS %xmm1, (\n) + 9
	paddq	%xmm1, %xmm0
	LOAD_WORDS %xmm1, (\n)
	paddq	%xmm1, %xmm0
	movdqu	%xmm0, W_SLOT(\n)
	movdqa	%xmm0, %xmm4
.endm


	.text
	.globl	SYMBOL(quill_sha512_block_mmx_ssse3)
	SYMBOL_TYPE(quill_sha512_block_mmx_ssse3)
	.p2align 4
SYMBOL(quill_sha512_block_mmx_ssse3):
	FRAME_OPEN FRAME
	BYTE_REVERSAL_MASK 80
	movdqa	MASK, %xmm5
	// W0..W15: each pair read before it is written, so the block may be
	// the schedule itself. The last pair, W14 and W15, stays in %xmm4,
	// where the first SCHEDULE (W16, W17) takes the pair made last; the
	// rounds before it touch only MMX registers.
	.irp	i, 0, 1, 2, 3, 4, 5, 6, 7
	movdqu	(16 * \i)(%eax), %xmm4
	pshufb	%xmm5, %xmm4
	movdqu	%xmm4, (16 * \i)(%edi)
	.endr

	// a..d as a(-1)..a(-4), e..h as e(-1)..e(-4); b ^ c as the last a ^ b.
	.irp	i, 0, 1, 2, 3
	movq	(8 * \i)(%esi), %mm4
	movq	%mm4, A_RING(3 - \i)
	movq	(32 + 8 * \i)(%esi), %mm5
	movq	%mm5, E_RING(3 - \i)
	.endr
	movq	8(%esi), %mm4
	pxor	16(%esi), %mm4
	movq	%mm4, AB_RING(1)
	movq	0(%esi), %mm0			// a
	movq	32(%esi), %mm1			// e

	.irp	n, 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60
	FOUR_ROUNDS \n, 1, %mm0, %mm1, %mm2, %mm3
	.endr
	.irp	n, 64, 68, 72, 76
	FOUR_ROUNDS \n, 0, %mm0, %mm1, %mm2, %mm3
	.endr

	// The state plus a(79)..a(76), e(79)..e(76); then the frame is cleared.
	pxor	%mm7, %mm7
	.irp	i, 0, 1, 2, 3
	movq	A_RING(3 - \i), %mm4
	paddq	(8 * \i)(%esi), %mm4
	movq	%mm4, (8 * \i)(%esi)
	movq	E_RING(3 - \i), %mm5
	paddq	(32 + 8 * \i)(%esi), %mm5
	movq	%mm5, (32 + 8 * \i)(%esi)
	movq	%mm7, A_RING(3 - \i)
	movq	%mm7, E_RING(3 - \i)
	.endr
	movq	%mm7, AB_RING(0)
	movq	%mm7, AB_RING(1)
	emms
	FRAME_CLOSE
	SYMBOL_SIZE(quill_sha512_block_mmx_ssse3)
#ifdef __ELF__
	.section .note.GNU-stack, "", @progbits
#endif
