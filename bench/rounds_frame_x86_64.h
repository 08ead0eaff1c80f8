// Forced before the 32-bit XMM block functions' .S files
// (sha512_block_avx_x86_32.S, sha512_block_avx2_x86_32.S,
// sha512_block_avx512_x86_32.S) to assemble the very same rounds as x86-64
// code for rounds_bench.cpp: the engine's 32-bit header as it stands, then
// its frame redone for the x86-64 calling convention. Every memory operand
// keeps its 32-bit registers (%esp, %edi, %ebp, %esi, %eax), which x86-64
// takes as 32-bit addresses: the caller puts the stack, the record, the
// block and the round constants below 4 GiB.
#include "sha512_block_x86_32.h"

.purgem FRAME_OPEN
.purgem FRAME_CLOSE
.purgem LOAD_FIFTH_ARGUMENT

// (state, block, schedule, k) arrive in %rdi, %rsi, %rdx and %rcx; they go
// where the 32-bit frame puts them: %esi, %eax, %edi and %ebp. The constants
// (the fifth argument, sha512_block_avx2_x86_32.S's) stay in %r8.
.macro FRAME_OPEN size
	pushq	%rbp
	pushq	%rbx
	movl	%esi, %eax
	movl	%edi, %esi
	movl	%edx, %edi
	movl	%ecx, %ebp
	movl	%esp, %ebx
	subl	$\size, %esp
	andl	$-16, %esp
.endm

// The fifth argument arrives in %r8.
.macro LOAD_FIFTH_ARGUMENT reg
	movl	%r8d, \reg
.endm

.macro FRAME_CLOSE
	movl	%ebx, %esp
	popq	%rbx
	popq	%rbp
	ret
.endm
