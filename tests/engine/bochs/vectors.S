// The repository's own test vectors, built into the bare program as they
// stand in tests/vectors/ (found on the assembler's include path), each
// followed by a NUL.
	.section .rodata
	.globl	bare_short_messages
bare_short_messages:
	.incbin	"SHA512ShortMsg.rsp"
	.byte	0
	.globl	bare_chain_cases
bare_chain_cases:
	.incbin	"chain12.tsv"
	.byte	0
#ifdef __ELF__
	.section .note.GNU-stack, "", @progbits
#endif
