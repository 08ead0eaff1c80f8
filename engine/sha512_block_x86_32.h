// What the 32-bit x86 assembler block functions (sha512_block_*.S) share:
// the C symbol decoration of the target, a function's frame, and the
// byte-reversal mask. Each function is cdecl:
//   void NAME(uint64_t state[8], const unsigned char* block,
//             unsigned char* schedule, const uint64_t k[80]);
// `schedule` is the record's 128-byte buffer: slot t % 16 holds W(t), so that
// W64..W79 stay there afterwards. The block is only read and may be the
// buffer itself. The frame is realigned to 16 bytes, so the caller's stack
// needs only 4-byte alignment (Windows); the record is reached with
// unaligned accesses. Only included by .S files.
#ifndef QUILL_ENGINE_SHA512_BLOCK_X86_32_H
#define QUILL_ENGINE_SHA512_BLOCK_X86_32_H

// mingw's i686 C symbols take a leading underscore; ELF ones do not.
#if defined(_WIN32) || defined(__CYGWIN__)
#define SYMBOL(name) _##name
#else
#define SYMBOL(name) name
#endif

#ifdef __ELF__
#define SYMBOL_TYPE(name) .type SYMBOL(name), @function
#define SYMBOL_SIZE(name) .size SYMBOL(name), .- SYMBOL(name)
#else
#define SYMBOL_TYPE(name)
#define SYMBOL_SIZE(name)
#endif

// %edi: the schedule; %ebp: the round constants.
#define W_SLOT(t) (8 * ((t) % 16))(%edi)
#define K_WORD(t) (8 * (t))(%ebp)

// dst = W(t), W(t+1), for the VEX-encoded functions: one unaligned load, or
// two halves where the pair wraps round the end of the schedule.
.macro VEX_LOAD_WORDS dst, t
	.if ((\t) % 16) == 15
	vmovq	W_SLOT(15), \dst
	vmovhps	W_SLOT(0), \dst, \dst
	.else
	vmovdqu	W_SLOT(\t), \dst
	.endif
.endm

// Saves the callee-saved registers, loads the arguments (%esi: state, %eax:
// block, %edi: schedule, %ebp: round constants), keeps the caller's %esp in
// %ebx and opens a 16-byte aligned frame of `size` bytes at %esp.
.macro FRAME_OPEN size
	pushl	%ebp
	pushl	%ebx
	pushl	%esi
	pushl	%edi
	movl	20(%esp), %esi
	movl	24(%esp), %eax
	movl	28(%esp), %edi
	movl	32(%esp), %ebp
	movl	%esp, %ebx
	subl	$\size, %esp
	andl	$-16, %esp
.endm

// After FRAME_OPEN: a fifth argument (a function's own constants) into reg.
.macro LOAD_FIFTH_ARGUMENT reg
	movl	36(%ebx), \reg
.endm

.macro FRAME_CLOSE
	movl	%ebx, %esp
	popl	%edi
	popl	%esi
	popl	%ebx
	popl	%ebp
	ret
.endm

// The pshufb mask that reverses the bytes of each 64-bit word, written at
// `offset`(%esp) so that the code needs no data of its own.
.macro BYTE_REVERSAL_MASK offset
	movl	$0x04050607, (\offset)(%esp)
	movl	$0x00010203, (\offset + 4)(%esp)
	movl	$0x0c0d0e0f, (\offset + 8)(%esp)
	movl	$0x08090a0b, (\offset + 12)(%esp)
.endm

// Rounds n..n+3 on the round registers a, e, s and t (a and e, and the two
// they alternate with), back where they started, with the schedule pairs for
// rounds n+16..n+19 once rounds n..n+3 have read the slots those pairs
// overwrite. ROUND and SCHEDULE are the including file's own.
.macro FOUR_ROUNDS n, more, a, e, s, t
	ROUND	\a, \e, \s, \t, (\n)
	ROUND	\s, \t, \a, \e, (\n) + 1
	.if \more
	SCHEDULE (\n) + 16
	.endif
	ROUND	\a, \e, \s, \t, (\n) + 2
	ROUND	\s, \t, \a, \e, (\n) + 3
	.if \more
	SCHEDULE (\n) + 18
	.endif
.endm

#endif
