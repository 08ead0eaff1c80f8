// The bare program's first code, at its load address in 32-bit protected
// mode with flat segments (boot.S): a stack, a zeroed .bss, an interrupt
// table that reports any processor exception and stops, the FPU, SSE and the
// extended state an operating system would switch on (CR0, CR4, XCR0), the
// static initialisers (the engine chooses its block function there), then
// bare_main; afterwards the emulator is told to stop.
// Bit 0 of the boot sector's byte 509 (make_image.sh) plays a system that
// saves no AVX-512 state: XCR0 then keeps x87, SSE and AVX only.
// Also: bare_call_block, which calls a block function on a given stack with
// known values in the callee-saved registers and tells which it changed.

#define STACK_TOP 0x90000
#define BOOT_SETTING (0x7c00 + 509)
#define CODE_SEGMENT 0x08

	.section .text.start, "ax"
	.globl	bare_start
bare_start:
	movl	$STACK_TOP, %esp
	cld
	movl	$__bss_start, %edi
	movl	$__bss_end, %ecx
	subl	%edi, %ecx
	xorl	%eax, %eax
	rep stosb

	// Interrupt gates for the 32 exceptions, each to its stub.
	xorl	%ecx, %ecx
1:	leal	exception_stubs(, %ecx, 8), %eax
	leal	(%eax, %ecx, 8), %eax			// stubs are 16 bytes apart
	movl	%eax, %edx
	andl	$0xffff, %eax
	orl	$(CODE_SEGMENT << 16), %eax
	movl	%eax, idt(, %ecx, 8)
	andl	$0xffff0000, %edx
	orl	$0x8e00, %edx
	movl	%edx, idt + 4(, %ecx, 8)
	incl	%ecx
	cmpl	$32, %ecx
	jne	1b
	lidtl	idt_descriptor

	// x87 on (native error reporting), then SSE where the processor has
	// FXSAVE, then XSAVE with every state of XCR0 this engine knows: x87,
	// SSE, AVX, the AVX-512 opmask and ZMM states, as far as the processor
	// has them.
	movl	%cr0, %eax
	andl	$~0x4, %eax				// EM off
	orl	$0x22, %eax				// MP, NE
	movl	%eax, %cr0
	fninit
	movl	$1, %eax
	cpuid
	movl	%ecx, %esi
	movl	%cr4, %eax
	testl	$(1 << 24), %edx			// FXSR
	jz	2f
	orl	$0x600, %eax				// OSFXSR, OSXMMEXCPT
2:	testl	$(1 << 26), %esi			// XSAVE
	jz	3f
	orl	$(1 << 18), %eax			// OSXSAVE
3:	movl	%eax, %cr4
	testl	$(1 << 26), %esi
	jz	4f
	movl	$0xd, %eax
	xorl	%ecx, %ecx
	cpuid
	andl	$0xe7, %eax
	testb	$1, BOOT_SETTING
	jz	10f
	andl	$0x07, %eax
10:	xorl	%edx, %edx
	xorl	%ecx, %ecx
	xsetbv
4:
	movl	$__init_array_start, %ebx
5:	cmpl	$__init_array_end, %ebx
	je	6f
	call	*(%ebx)
	addl	$4, %ebx
	jmp	5b
6:	call	bare_main
	call	bare_shutdown
7:	hlt
	jmp	7b

	.text
// Exception n: push n, then the common report.
	.p2align 4
exception_stubs:
	.set	vector, 0
	.rept	32
	.p2align 4
	pushl	$vector
	jmp	exception_common
	.set	vector, vector + 1
	.endr
// The report runs on a stack of its own and gets the exception's frame:
// vector, [error code,] eip.
exception_common:
	movl	%esp, %eax
	movl	$exception_stack + 4096, %esp
	pushl	%eax
	call	bare_exception
9:	hlt
	jmp	9b

// unsigned bare_call_block(void (*run)(void*, const void*), void* context,
//                          const void* block, void* stack)
// Calls run(context, block) with %esp at `stack` when the call instruction
// runs (the two arguments at stack[0] and stack[1]) and known values in
// %ebx, %esi, %edi and %ebp. Returns a bit for each of them the call did not
// keep (1, 2, 4, 8), and 16 when %esp came back elsewhere.
#define SENTINEL_EBX 0x8badf00d
#define SENTINEL_ESI 0x5eed1e55
#define SENTINEL_EDI 0xd1ce0fed
#define SENTINEL_EBP 0xfeedface
	.globl	bare_call_block
bare_call_block:
	pushl	%ebp
	pushl	%ebx
	pushl	%esi
	pushl	%edi
	movl	20(%esp), %eax
	movl	24(%esp), %ecx
	movl	28(%esp), %edx
	movl	32(%esp), %ebx
	movl	%ecx, 0(%ebx)
	movl	%edx, 4(%ebx)
	movl	%esp, caller_esp
	movl	%ebx, call_esp
	movl	%ebx, %esp
	movl	$SENTINEL_EBX, %ebx
	movl	$SENTINEL_ESI, %esi
	movl	$SENTINEL_EDI, %edi
	movl	$SENTINEL_EBP, %ebp
	call	*%eax
	xorl	%eax, %eax
	cmpl	$SENTINEL_EBX, %ebx
	je	1f
	orl	$1, %eax
1:	cmpl	$SENTINEL_ESI, %esi
	je	2f
	orl	$2, %eax
2:	cmpl	$SENTINEL_EDI, %edi
	je	3f
	orl	$4, %eax
3:	cmpl	$SENTINEL_EBP, %ebp
	je	4f
	orl	$8, %eax
4:	cmpl	call_esp, %esp
	je	5f
	orl	$16, %eax
5:	movl	caller_esp, %esp
	popl	%edi
	popl	%esi
	popl	%ebx
	popl	%ebp
	ret

	.data
	.p2align 3
idt_descriptor:
	.word	32 * 8 - 1
	.long	idt

	.bss
	.p2align 3
idt:
	.skip	32 * 8
	.p2align 4
exception_stack:
	.skip	4096
caller_esp:
	.skip	4
call_esp:
	.skip	4
