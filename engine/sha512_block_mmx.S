// The register-lean 32-bit block function's body: the rounds in the eight MMX
// registers, the message schedule two words at a time in XMM registers
// (SSSE3). Sixteen registers in all, against eight for the intrinsics, whose
// compiled form keeps spilling the new e on the round's critical path.
//
// void quill_sha512_block_mmx(uint64_t state[8], const unsigned char* block,
//                             unsigned char* schedule, const uint64_t k[80]);
// cdecl, for i686 ELF (Linux) and PE (mingw, whose C symbols take a leading
// underscore). `schedule` is the record's 128-byte buffer: slot t % 16 holds
// W(t), so that W64..W79 stay there afterwards. The block is only read and
// may be the buffer itself. The stack needs only 4-byte alignment: every
// access to it is an 8-byte MMX one, and XMM memory accesses are unaligned
// ones. Ends with emms.

#if defined(_WIN32) || defined(__CYGWIN__)
#define SYMBOL(name) _##name
#else
#define SYMBOL(name) name
#endif

// Six of a..h live in MMX registers and rotate names from round to round; d
// and h, the two words a round only reads once before replacing, live in two
// stack slots. Each round stores the c it is done with as the next round's
// d, and its g as the next round's h.
#define D_SLOT 0(%esp)
#define H_SLOT 8(%esp)
#define FRAME 32 // the two slots and the byte-reversal mask
#define MASK 16(%esp)

#define ARG_STATE (FRAME + 20)(%esp)
#define ARG_BLOCK (FRAME + 24)(%esp)
#define ARG_SCHEDULE (FRAME + 28)(%esp)
#define ARG_K (FRAME + 32)(%esp)

// %edi: the schedule (record's buffer); %ebp: the round constants.

// One round. a, b, c, e, f, g: the MMX registers holding those words; s, t:
// two free ones. Leaves the new a in s and the new e in t; c and g become the
// next round's free registers. new e = d + T1 = (h + W + K + d + Ch) + Sigma1(e),
// new a = T1 + Sigma0(a) + Maj = new e + (Sigma0(a) + Maj - d).
.macro ROUND a, b, c, e, f, g, s, t, n
	movq	H_SLOT, \t
	paddq	(8 * ((\n) % 16))(%edi), \t
	paddq	(8 * (\n))(%ebp), \t
	movq	\g, H_SLOT
	paddq	D_SLOT, \t		// t = h + W + K + d
	pxor	\f, \g
	pand	\e, \g
	pxor	H_SLOT, \g		// g = Ch(e, f, g), the old g reread
	paddq	\g, \t
	// Sigma1(e) = e ror 14 ^ e ror 18 ^ e ror 41, right and left chains
	movq	\e, \s
	psrlq	$14, \s
	movq	\s, \g
	psrlq	$4, \g
	pxor	\g, \s
	psrlq	$23, \g
	pxor	\g, \s
	movq	\e, \g
	psllq	$23, \g
	pxor	\g, \s
	psllq	$23, \g
	pxor	\g, \s
	psllq	$4, \g
	pxor	\g, \s
	paddq	\s, \t			// t = new e
	// Maj(a, b, c) = (a & (b | c)) | (b & c)
	movq	\b, \s
	por	\c, \s
	pand	\a, \s
	movq	\b, \g
	pand	\c, \g
	por	\g, \s
	psubq	D_SLOT, \s
	movq	\c, D_SLOT
	// Sigma0(a) = a ror 28 ^ a ror 34 ^ a ror 39, in c
	movq	\a, \c
	psrlq	$28, \c
	movq	\c, \g
	psrlq	$6, \g
	pxor	\g, \c
	psrlq	$5, \g
	pxor	\g, \c
	movq	\a, \g
	psllq	$25, \g
	pxor	\g, \c
	psllq	$5, \g
	pxor	\g, \c
	psllq	$6, \g
	pxor	\g, \c
	paddq	\c, \s
	paddq	\t, \s			// s = new a
.endm

// W(n), W(n+1) for 16 <= n < 80 (n even) into pair n/2 % 8 of the schedule:
// sigma1(W(n-2), W(n-1)) + W(n-7), W(n-6) + sigma0(W(n-15), W(n-14)) +
// W(n-16), W(n-15). %xmm4 holds the pair made last (W(n-2), W(n-1)) and
// receives this one.
.macro SCHEDULE n
	// sigma1(x) = x ror 19 ^ x ror 61 ^ x >> 6
	movdqa	%xmm4, %xmm1
	movdqa	%xmm4, %xmm2
	psrlq	$6, %xmm2
	psllq	$3, %xmm4
	pxor	%xmm4, %xmm2
	psllq	$42, %xmm4
	pxor	%xmm4, %xmm2
	psrlq	$19, %xmm1
	pxor	%xmm1, %xmm2
	psrlq	$42, %xmm1
	pxor	%xmm1, %xmm2
	movdqu	(16 * (((\n) / 2) % 8))(%edi), %xmm4
	paddq	%xmm2, %xmm4
	movdqu	(16 * (((\n) / 2 + 4) % 8))(%edi), %xmm0
	movdqu	(16 * (((\n) / 2 + 5) % 8))(%edi), %xmm3
	palignr	$8, %xmm0, %xmm3
	paddq	%xmm3, %xmm4
	// sigma0(x) = x ror 1 ^ x ror 8 ^ x >> 7
	movdqu	(16 * (((\n) / 2) % 8))(%edi), %xmm0
	movdqu	(16 * (((\n) / 2 + 1) % 8))(%edi), %xmm1
	palignr	$8, %xmm0, %xmm1
	movdqa	%xmm1, %xmm2
	psrlq	$1, %xmm2
	movdqa	%xmm1, %xmm3
	psllq	$56, %xmm3
	pxor	%xmm3, %xmm2
	psllq	$7, %xmm3
	pxor	%xmm3, %xmm2
	psrlq	$7, %xmm1
	pxor	%xmm1, %xmm2
	psrlq	$1, %xmm1
	pxor	%xmm1, %xmm2
	paddq	%xmm2, %xmm4
	movdqu	%xmm4, (16 * (((\n) / 2) % 8))(%edi)
.endm

// Rounds n..n+3, the register names rotated back to where they started, with
// the schedule pairs for rounds n+16..n+19 once rounds n and n+2 have read
// the slots those pairs overwrite.
.macro FOUR_ROUNDS n, more
	ROUND	%mm0, %mm1, %mm2, %mm3, %mm4, %mm5, %mm6, %mm7, (\n)
	ROUND	%mm6, %mm0, %mm1, %mm7, %mm3, %mm4, %mm2, %mm5, (\n) + 1
	.if \more
	SCHEDULE (\n) + 16
	.endif
	ROUND	%mm2, %mm6, %mm0, %mm5, %mm7, %mm3, %mm1, %mm4, (\n) + 2
	ROUND	%mm1, %mm2, %mm6, %mm4, %mm5, %mm7, %mm0, %mm3, (\n) + 3
	.if \more
	SCHEDULE (\n) + 18
	.endif
.endm

	.text
	.globl	SYMBOL(quill_sha512_block_mmx)
#ifdef __ELF__
	.type	SYMBOL(quill_sha512_block_mmx), @function
#endif
	.p2align 4
SYMBOL(quill_sha512_block_mmx):
	pushl	%ebp
	pushl	%ebx
	pushl	%esi
	pushl	%edi
	subl	$FRAME, %esp
	movl	ARG_STATE, %esi
	movl	ARG_BLOCK, %eax
	movl	ARG_SCHEDULE, %edi
	movl	ARG_K, %ebp

	// pshufb mask reversing the bytes of each 64-bit word, built on the
	// stack so that the code needs no data of its own.
	movl	$0x04050607, 16(%esp)
	movl	$0x00010203, 20(%esp)
	movl	$0x0c0d0e0f, 24(%esp)
	movl	$0x08090a0b, 28(%esp)
	movdqu	MASK, %xmm5
	// W0..W15: each pair read before it is written, so the block may be
	// the schedule itself.
	.irp	i, 0, 1, 2, 3, 4, 5, 6, 7
	movdqu	(16 * \i)(%eax), %xmm4
	pshufb	%xmm5, %xmm4
	movdqu	%xmm4, (16 * \i)(%edi)
	.endr

	movq	0(%esi), %mm0		// a
	movq	8(%esi), %mm1		// b
	movq	16(%esi), %mm2		// c
	movq	24(%esi), %mm6
	movq	%mm6, D_SLOT		// d
	movq	32(%esi), %mm3		// e
	movq	40(%esi), %mm4		// f
	movq	48(%esi), %mm5		// g
	movq	56(%esi), %mm6
	movq	%mm6, H_SLOT		// h

	.irp	n, 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60
	FOUR_ROUNDS \n, 1
	.endr
	.irp	n, 64, 68, 72, 76
	FOUR_ROUNDS \n, 0
	.endr

	paddq	0(%esi), %mm0
	movq	%mm0, 0(%esi)
	paddq	8(%esi), %mm1
	movq	%mm1, 8(%esi)
	paddq	16(%esi), %mm2
	movq	%mm2, 16(%esi)
	movq	D_SLOT, %mm6
	paddq	24(%esi), %mm6
	movq	%mm6, 24(%esi)
	paddq	32(%esi), %mm3
	movq	%mm3, 32(%esi)
	paddq	40(%esi), %mm4
	movq	%mm4, 40(%esi)
	paddq	48(%esi), %mm5
	movq	%mm5, 48(%esi)
	movq	H_SLOT, %mm6
	paddq	56(%esi), %mm6
	movq	%mm6, 56(%esi)

	// The two working words leave the stack.
	pxor	%mm6, %mm6
	movq	%mm6, D_SLOT
	movq	%mm6, H_SLOT
	emms
	addl	$FRAME, %esp
	popl	%edi
	popl	%esi
	popl	%ebx
	popl	%ebp
	ret
#ifdef __ELF__
	.size	SYMBOL(quill_sha512_block_mmx), . - SYMBOL(quill_sha512_block_mmx)
	.section .note.GNU-stack, "", @progbits
#endif
