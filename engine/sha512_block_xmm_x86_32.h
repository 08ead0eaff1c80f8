// The round and schedule shape that the 32-bit XMM block functions (avx,
// avx512) share; the calling contract is in sha512_block_x86_32.h. The
// including file supplies the operations its instruction set does best:
//   CH e, n                Ch(e, f, g) into %xmm4, f and g from the E ring
//                          (%xmm5 scratch)
//   MAJ a, s, n            Maj(a, b, c) into s, b and c from the A ring
//                          (%xmm6 and %xmm7 scratch; %xmm5 holds d)
//   MAJ_START              what MAJ needs of b and c before round 0
//   BIG_SIGMA x, r1, r2, r3   x ror r1 ^ x ror r2 ^ x ror r3 into %xmm4
//                          (%xmm5 and %xmm6 scratch)
//   SMALL_SIGMA x, out, tmp, r1, r2, s   x ror r1 ^ x ror r2 ^ x >> s into
//                          out (tmp scratch; x may be overwritten)
// and then writes XMM_BLOCK_BODY as its function's body.
//
// Only a and e stay in registers: the words a round only reads (b, c, d, f,
// g, h) come from rings on the stack where each round leaves its new a and
// e, read by the operations that use them. Every word sits in the low lane of
// a 16-byte slot; the high lanes carry whatever the operations leave there
// and are never read into a low lane. The schedule adds the round constants
// as it goes and stages W + K for the rounds; the staging area and the rings
// are wiped before returning. Only included by .S files, after
// sha512_block_x86_32.h.
#ifndef QUILL_ENGINE_SHA512_BLOCK_XMM_X86_32_H
#define QUILL_ENGINE_SHA512_BLOCK_XMM_X86_32_H

// Frame: a(n) and e(n), the words round n made, in rings of four (round n
// finds b = a(n-2), c = a(n-3), d = a(n-4), likewise f, g, h); a(n) ^ a(n-1)
// in a ring of two, for a MAJ that keeps it; W(t) + K(t) at slot t % 32
// (plus one spare slot: round 31 reads 16 bytes from its slot); the mask.
#define A_RING(n) (16 * ((n) % 4))(%esp)
#define E_RING(n) (64 + 16 * ((n) % 4))(%esp)
#define AB_RING(n) (128 + 16 * ((n) % 2))(%esp)
#define WK(t) (160 + 8 * ((t) % 32))(%esp)
#define MASK_OFFSET 432
#define MASK MASK_OFFSET(%esp)
#define FRAME 448

// Round n, n + 4 written so that no index goes negative: a and e (the words
// of round n - 1) in registers; leaves the new a in s and the new e in t, and
// both in the rings.
//   T1 = h + W + K + Ch(e, f, g) + Sigma1(e), new e = T1 + d,
//   new a = T1 + Maj(a, b, c) + Sigma0(a)
// A word from memory that meets a or e is loaded into a register first: the
// load then runs ahead, where a load folded into the operation would wait
// for a or e and add its latency to the round's critical path.
.macro ROUND a, e, s, t, n
	vmovdqa	E_RING((\n) + 4), \t			// h
	vpaddq	WK(\n), \t, \t
	CH	\e, \n
	vpaddq	%xmm4, \t, \t
	// Sigma1(e) = e ror 14 ^ e ror 18 ^ e ror 41
	BIG_SIGMA \e, 14, 18, 41
	vpaddq	%xmm4, \t, \t				// T1
	// Maj(a, b, c) + T1, in s
	vmovdqa	A_RING((\n) + 4), %xmm5			// d
	MAJ	\a, \s, \n
	vpaddq	\t, \s, \s
	vpaddq	%xmm5, \t, \t				// new e
	vmovdqa	\t, E_RING(\n)
	// Sigma0(a) = a ror 28 ^ a ror 34 ^ a ror 39
	BIG_SIGMA \a, 28, 34, 39
	vpaddq	%xmm4, \s, \s				// new a
	vmovdqa	\s, A_RING(\n)
.endm

// W(n), W(n+1) for 16 <= n < 80 (n even), over W(n-16), W(n-15):
// sigma1(W(n-2), W(n-1)) + W(n-7), W(n-6) + sigma0(W(n-15), W(n-14)) +
// W(n-16), W(n-15); then W + K staged for rounds n, n+1.
.macro SCHEDULE n
	// sigma1(x) = x ror 19 ^ x ror 61 ^ x >> 6
	VEX_LOAD_WORDS %xmm7, (\n) + 14
	SMALL_SIGMA %xmm7, %xmm4, %xmm5, 19, 61, 6
	// sigma0(x) = x ror 1 ^ x ror 8 ^ x >> 7
	VEX_LOAD_WORDS %xmm6, (\n) + 1
	SMALL_SIGMA %xmm6, %xmm5, %xmm7, 1, 8, 7
	vpaddq	%xmm5, %xmm4, %xmm4
	VEX_LOAD_WORDS %xmm5, (\n) + 9
	vpaddq	%xmm5, %xmm4, %xmm4
	vmovdqu	W_SLOT(\n), %xmm5
	vpaddq	%xmm5, %xmm4, %xmm4
	vmovdqu	%xmm4, W_SLOT(\n)
	vpaddq	K_WORD(\n), %xmm4, %xmm4
	vmovdqa	%xmm4, WK(\n)
.endm

// The whole function after its label: frame, W0..W15, eighty rounds with the
// schedule, the state's update, the wipe, return.
.macro XMM_BLOCK_BODY
	FRAME_OPEN FRAME
	BYTE_REVERSAL_MASK MASK_OFFSET
	vmovdqa	MASK, %xmm5
	// W0..W15 and their W + K: each pair read before it is written, so the
	// block may be the schedule itself.
	.irp	i, 0, 1, 2, 3, 4, 5, 6, 7
	vmovdqu	(16 * \i)(%eax), %xmm7
	vpshufb	%xmm5, %xmm7, %xmm7
	vmovdqu	%xmm7, W_SLOT(2 * \i)
	vpaddq	K_WORD(2 * \i), %xmm7, %xmm4
	vmovdqa	%xmm4, WK(2 * \i)
	.endr

	// a..d as a(-1)..a(-4), e..h as e(-1)..e(-4).
	.irp	i, 0, 1, 2, 3
	vmovq	(8 * \i)(%esi), %xmm4
	vmovdqa	%xmm4, A_RING(3 - \i)
	vmovq	(32 + 8 * \i)(%esi), %xmm5
	vmovdqa	%xmm5, E_RING(3 - \i)
	.endr
	MAJ_START
	vmovq	0(%esi), %xmm0				// a
	vmovq	32(%esi), %xmm1				// e

	.irp	n, 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60
	FOUR_ROUNDS \n, 1, %xmm0, %xmm1, %xmm2, %xmm3
	.endr
	.irp	n, 64, 68, 72, 76
	FOUR_ROUNDS \n, 0, %xmm0, %xmm1, %xmm2, %xmm3
	.endr

	// The state plus a(79)..a(76), e(79)..e(76).
	.irp	i, 0, 1, 2, 3
	vmovq	(8 * \i)(%esi), %xmm4
	vpaddq	A_RING(3 - \i), %xmm4, %xmm4
	vmovq	%xmm4, (8 * \i)(%esi)
	vmovq	(32 + 8 * \i)(%esi), %xmm5
	vpaddq	E_RING(3 - \i), %xmm5, %xmm5
	vmovq	%xmm5, (32 + 8 * \i)(%esi)
	.endr
	// The frame below the mask (rings, staged W + K) is wiped, 16 bytes at
	// a time.
	vpxor	%xmm4, %xmm4, %xmm4
	.set	wipe_at, 0
	.rept	MASK_OFFSET / 16
	vmovdqa	%xmm4, wipe_at(%esp)
	.set	wipe_at, wipe_at + 16
	.endr
	vzeroupper
	FRAME_CLOSE
.endm

#endif
