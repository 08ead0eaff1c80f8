// The AVX2 block function's body (32-bit x86; the calling contract is in
// sha512_block_x86_32.h, with one more argument: the lane constants, below):
// the rounds on pairs of words. One XMM register holds e in its low lane
// and a in its high one, so that one vector operation serves both halves of
// a round: Sigma1(e) and Sigma0(a) come out together, four of their six
// shifts with a count per lane (AVX2's vpsrlvq and vpsllvq), and Ch and Maj
// are one select for both lanes, as
//   Ch(e, f, g) = (f ^ g) & e ^ g,  Maj(a, b, c) = (b ^ c) & a ^ (b & c):
//   [Ch, Maj] = ([f, b] ^ [g, c]) & [e, a] ^ ([g, c] & ([f, b] | [ones, 0])).
// The high lane runs one round behind the low one (see ROUND), so that the
// Sigmas' path ends in one addition. The schedule computes sigma0 of four
// words at a time in YMM registers, sigma1 of two.

#include "sha512_block_x86_32.h"

// The lane constants, 160 bytes at %ecx (sha512_avx2_lanes_x86_32.h, their
// home, says the same): the right and left shift counts
// of two of the rotations, Sigma1's in the low lane (e ror 14, e ror 41) and
// Sigma0's in the high one (a ror 28, a ror 39); the low-lane mask; the byte
// shuffles that rotate each word of a pair by two and four bytes (the third
// rotation, e ror 18 and a ror 34, is both lanes rotated by two bits, then
// so shuffled), each word of four by one byte (sigma0's rotation by eight)
// and each word of four into big-endian order.
#define RIGHT_14_28 0(%ecx)
#define LEFT_14_28 16(%ecx)
#define RIGHT_41_39 32(%ecx)
#define LEFT_41_39 48(%ecx)
#define LOW_LANE 64(%ecx)
#define ROR_16_32_AFTER_2 80(%ecx)
#define ROR_8 96(%ecx)
#define BYTE_REVERSAL 128(%ecx)

// Frame (32-byte aligned): the pairs P(n) = [e(n), a(n-1)] in a ring of
// eight (round n reads pairs n-1 to n-3 and makes pair n+1; the state's
// update reads pairs 77 to 81); W(t) + K(t) at slot t % 32; the schedule's
// four partial words. All of it is wiped before returning.
#define PAIR(n) (16 * ((n) % 8))(%esp)
#define PAIR_HIGH(n) (8 + 16 * ((n) % 8))(%esp)
#define WK(t) (128 + 8 * ((t) % 32))(%esp)
#define PARTIAL(i) (384 + 8 * (i))(%esp)
#define FRAME 416
// What FRAME_OPEN reserves: 16 bytes more, for the frame's alignment to 32.
#define FRAME_RESERVED 432

// Round n, with %xmm0 = P(n) = [e(n), a(n-1)] and %xmm1 = P(n-1) ^ P(n-2);
// makes P(n+1) in %xmm0 and in the ring, and leaves P(n) ^ P(n-1) in %xmm1.
// The high lane runs one round behind the low one:
//   T1(n) = h + W(n) + K(n) + Ch(e, f, g) + Sigma1(e), e(n+1) = T1(n) + d,
//   a(n) = T1(n-1) + Maj(a(n-1), a(n-2), a(n-3)) + Sigma0(a(n-1)),
// with e = e(n), f = e(n-1), g = e(n-2), h = e(n-3) and d = a(n-3), so that
// [Sigma1, Sigma0] and [Ch, Maj] are each one computation on the pairs, and
// T1(n-1) = e(n) - a(n-4) comes from pairs made before. So
// K' = [h + W(n) + K(n) + d, T1(n-1)] waits for nothing of this round, and
// P(n+1) = [Sigma1, Sigma0] + [Ch, Maj] + K' puts one addition after the
// Sigmas. (FOUR_ROUNDS, sha512_block_x86_32.h, also names the registers a
// round works on; here they are always the same.)
.macro ROUND a, e, s, t, n
	vmovq	PAIR_HIGH((\n) + 5), %xmm6			// [a(n-4), 0]
	vpsubq	%xmm6, %xmm0, %xmm6				// [T1(n-1), -]
	vmovq	PAIR((\n) + 5), %xmm7				// [h, 0]
	vmovq	WK(\n), %xmm2
	vpaddq	%xmm2, %xmm7, %xmm7
	vmovq	PAIR_HIGH((\n) + 6), %xmm2			// [d, 0]
	vpaddq	%xmm2, %xmm7, %xmm7
	vpunpcklqdq %xmm6, %xmm7, %xmm6				// K'
	// [Sigma1(e), Sigma0(a(n-1))]. The counts are loaded on their own,
	// ahead: a shift that loaded its count would wait for that load after
	// the pair is ready.
	vmovdqa	RIGHT_14_28, %xmm2
	vmovdqa	LEFT_14_28, %xmm3
	vpsrlvq	%xmm2, %xmm0, %xmm2
	vpsllvq	%xmm3, %xmm0, %xmm3
	vpsrlq	$2, %xmm0, %xmm4
	vpsllq	$62, %xmm0, %xmm5
	vpxor	%xmm3, %xmm2, %xmm2
	vpxor	%xmm5, %xmm4, %xmm4
	vmovdqa	RIGHT_41_39, %xmm3
	vmovdqa	LEFT_41_39, %xmm5
	vpsrlvq	%xmm3, %xmm0, %xmm3
	vpsllvq	%xmm5, %xmm0, %xmm5
	vmovdqa	ROR_16_32_AFTER_2, %xmm7
	vpshufb	%xmm7, %xmm4, %xmm4
	vpxor	%xmm5, %xmm3, %xmm3
	vpxor	%xmm4, %xmm2, %xmm2
	vpxor	%xmm3, %xmm2, %xmm2
	// [Ch, Maj]
	vmovdqa	PAIR((\n) + 7), %xmm4				// [f, b]
	vpand	%xmm0, %xmm1, %xmm5
	vpor	LOW_LANE, %xmm4, %xmm3
	vpand	PAIR((\n) + 6), %xmm3, %xmm3			// [g, b & c]
	vpxor	%xmm4, %xmm0, %xmm1				// for the next round
	vpxor	%xmm3, %xmm5, %xmm5
	vpaddq	%xmm5, %xmm6, %xmm6
	vpaddq	%xmm2, %xmm6, %xmm0
	.if (\n) == 0
	// Round 0 has no T1(-1): its high lane becomes the state's a.
	vmovddup 0(%esi), %xmm4
	vpblendd $0xc, %xmm4, %xmm0, %xmm0
	.endif
	vmovdqa	%xmm0, PAIR((\n) + 1)
.endm

// ydst = W(t), ..., W(t+3): one load, or two pairs where the four wrap round
// the end of the schedule (xtmp scratch).
.macro LOAD_FOUR_WORDS ydst, xdst, xtmp, t
	.if ((\t) % 16) <= 12
	vmovdqu	W_SLOT(\t), \ydst
	.else
	VEX_LOAD_WORDS \xdst, (\t)
	VEX_LOAD_WORDS \xtmp, (\t) + 2
	vinserti128 $1, \xtmp, \ydst, \ydst
	.endif
.endm

// W(t) for 16 <= t < 80 is
//   sigma1(W(t-2)) + W(t-7) + sigma0(W(t-15)) + W(t-16),
// sigma0(x) = x ror 1 ^ x ror 8 ^ x >> 7, sigma1(x) = x ror 19 ^ x ror 61 ^
// x >> 6. Only sigma1 needs the last two words; the rest, for four words at
// once, goes to PARTIAL. Then W(n), W(n+1) (n even) and their W + K.
.macro SCHEDULE n
	.if ((\n) % 4) == 0
	LOAD_FOUR_WORDS %ymm6, %xmm6, %xmm7, (\n) + 1
	vpsrlq	$7, %ymm6, %ymm4
	vpsrlq	$1, %ymm6, %ymm5
	vpxor	%ymm5, %ymm4, %ymm4
	vpsllq	$63, %ymm6, %ymm5
	vpxor	%ymm5, %ymm4, %ymm4
	vmovdqu	ROR_8, %ymm5
	vpshufb	%ymm5, %ymm6, %ymm5
	vpxor	%ymm5, %ymm4, %ymm4
	vpaddq	W_SLOT(\n), %ymm4, %ymm4
	LOAD_FOUR_WORDS %ymm6, %xmm6, %xmm7, (\n) + 9
	vpaddq	%ymm6, %ymm4, %ymm4
	vmovdqa	%ymm4, PARTIAL(0)
	.endif
	VEX_LOAD_WORDS %xmm7, (\n) + 14
	vpsrlq	$6, %xmm7, %xmm4
	vpsrlq	$19, %xmm7, %xmm5
	vpxor	%xmm5, %xmm4, %xmm4
	vpsllq	$45, %xmm7, %xmm5
	vpxor	%xmm5, %xmm4, %xmm4
	vpsrlq	$61, %xmm7, %xmm5
	vpxor	%xmm5, %xmm4, %xmm4
	vpsllq	$3, %xmm7, %xmm5
	vpxor	%xmm5, %xmm4, %xmm4
	vpaddq	PARTIAL((\n) % 4), %xmm4, %xmm4
	vmovdqu	%xmm4, W_SLOT(\n)
	vpaddq	K_WORD(\n), %xmm4, %xmm4
	vmovdqa	%xmm4, WK(\n)
.endm

	.text
	.globl	SYMBOL(quill_sha512_block_avx2)
	SYMBOL_TYPE(quill_sha512_block_avx2)
	.p2align 4
SYMBOL(quill_sha512_block_avx2):
	FRAME_OPEN FRAME_RESERVED
	LOAD_FIFTH_ARGUMENT %ecx
	andl	$-32, %esp
	// W0..W15 and their W + K, four at a time: each four read before they
	// are written, so the block may be the schedule itself.
	vmovdqu	BYTE_REVERSAL, %ymm5
	.irp	i, 0, 1, 2, 3
	vmovdqu	(32 * \i)(%eax), %ymm7
	vpshufb	%ymm5, %ymm7, %ymm7
	vmovdqu	%ymm7, W_SLOT(4 * \i)
	vpaddq	K_WORD(4 * \i), %ymm7, %ymm4
	vmovdqa	%ymm4, WK(4 * \i)
	.endr

	// P(0) = [e, b], P(-1) = [f, c], P(-2) = [g, d], P(-3) = [h, 0]: the
	// high lanes hold a(-1) = b, a(-2) = c, a(-3) = d; round 0 sets a(0).
	.irp	i, 0, 1, 2
	vmovq	(32 + 8 * \i)(%esi), %xmm4
	vmovhps	(8 + 8 * \i)(%esi), %xmm4, %xmm4
	vmovdqa	%xmm4, PAIR(8 - \i)
	.endr
	vmovq	56(%esi), %xmm4
	vmovdqa	%xmm4, PAIR(5)
	vmovdqa	PAIR(0), %xmm0
	vmovdqa	PAIR(7), %xmm1
	vpxor	PAIR(6), %xmm1, %xmm1

	.irp	n, 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60
	FOUR_ROUNDS \n, 1
	.endr
	.irp	n, 64, 68, 72, 76
	FOUR_ROUNDS \n, 0
	.endr
	// a(80) in the high lane; the low one is not used.
	ROUND	, , , , 80

	// The state plus a(80)..a(77) and e(80)..e(77).
	.irp	i, 0, 1, 2, 3
	vmovq	(8 * \i)(%esi), %xmm4
	vmovq	PAIR_HIGH(81 - \i), %xmm5
	vpaddq	%xmm5, %xmm4, %xmm4
	vmovq	%xmm4, (8 * \i)(%esi)
	vmovq	(32 + 8 * \i)(%esi), %xmm4
	vmovq	PAIR(80 - \i), %xmm5
	vpaddq	%xmm5, %xmm4, %xmm4
	vmovq	%xmm4, (32 + 8 * \i)(%esi)
	.endr
	// The frame is wiped, 32 bytes at a time.
	vpxor	%xmm4, %xmm4, %xmm4
	.set	wipe_at, 0
	.rept	FRAME / 32
	vmovdqa	%ymm4, wipe_at(%esp)
	.set	wipe_at, wipe_at + 32
	.endr
	vzeroupper
	FRAME_CLOSE
	SYMBOL_SIZE(quill_sha512_block_avx2)
#ifdef __ELF__
	.section .note.GNU-stack, "", @progbits
#endif
