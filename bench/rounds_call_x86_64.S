// void quill_call_on_low_stack(void (*run)(uint64_t*, const unsigned char*,
//     unsigned char*, const uint64_t*, const uint64_t*), uint64_t* state,
//     const unsigned char* block, unsigned char* schedule,
//     const uint64_t* k, void* stack, const uint64_t* lanes)
// Calls run(state, block, schedule, k, lanes) with %rsp at `stack` (below
// 4 GiB, 16-byte aligned), for the rounds assembled with 32-bit addresses
// (rounds_frame_x86_64.h).
	.text
	.globl	quill_call_on_low_stack
	.type	quill_call_on_low_stack, @function
quill_call_on_low_stack:
	pushq	%rbp
	movq	%rsp, %rbp
	movq	%r9, %rsp
	movq	%rdi, %rax
	movq	%rsi, %rdi
	movq	%rdx, %rsi
	movq	%rcx, %rdx
	movq	%r8, %rcx
	movq	16(%rbp), %r8
	call	*%rax
	movq	%rbp, %rsp
	popq	%rbp
	ret
	.size	quill_call_on_low_stack, .-quill_call_on_low_stack
	.section .note.GNU-stack, "", @progbits
