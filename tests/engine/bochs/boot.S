// The disk's boot sector: the BIOS loads it at 0x7c00 in real mode. It reads
// the program (the sectors after it, LOAD_CHUNKS * 64 of them) to 0x10000,
// opens the A20 gate, switches to 32-bit protected mode with flat segments
// and jumps to the program's first byte. A read error is reported on port
// 0xe9 and ends the emulator. Its byte 509 is a setting for the program
// (start.S), which make_image.sh writes into a copy of the disk.
#define PROGRAM 0x10000
#define LOAD_CHUNKS 8

	.code16
	.text
	.globl	boot
boot:
	cli
	xorw	%ax, %ax
	movw	%ax, %ds
	movw	%ax, %es
	movw	%ax, %ss
	movw	$0x7c00, %sp
	sti
	movb	%dl, drive

	// 32 KiB (64 sectors) a read, through the BIOS's LBA extension.
	movw	$LOAD_CHUNKS, %cx
read_chunk:
	pushw	%cx
	movw	$packet, %si
	movb	$0x42, %ah
	movb	drive, %dl
	int	$0x13
	popw	%cx
	jc	read_failed
	addl	$64, packet_lba
	addw	$0x800, packet_segment
	loop	read_chunk

	inb	$0x92, %al
	orb	$2, %al
	andb	$0xfe, %al
	outb	%al, $0x92

	cli
	lgdtl	gdt_descriptor
	movl	%cr0, %eax
	orl	$1, %eax
	movl	%eax, %cr0
	ljmpl	$0x08, $protected

read_failed:
	movw	$failed_text, %si
1:	lodsb
	outb	%al, $0xe9
	cmpb	$0, %al
	jne	1b
	movw	$shutdown_text, %si
	movw	$0x8900, %dx
2:	lodsb
	cmpb	$0, %al
	je	3f
	outb	%al, %dx
	jmp	2b
3:	hlt
	jmp	3b

	.code32
protected:
	movw	$0x10, %ax
	movw	%ax, %ds
	movw	%ax, %es
	movw	%ax, %fs
	movw	%ax, %gs
	movw	%ax, %ss
	movl	$PROGRAM, %eax
	jmp	*%eax

	.p2align 3
gdt:
	.quad	0
	.quad	0x00cf9a000000ffff	// code: base 0, limit 4 GiB, 32-bit
	.quad	0x00cf92000000ffff	// data: base 0, limit 4 GiB
gdt_descriptor:
	.word	gdt_descriptor - gdt - 1
	.long	gdt

packet:
	.byte	16, 0
	.word	64			// sectors a read
	.word	0			// offset
packet_segment:
	.word	PROGRAM >> 4
packet_lba:
	.quad	1
drive:
	.byte	0
failed_text:
	.asciz	"boot: disk read failed\n"
shutdown_text:
	.asciz	"Shutdown"

	.org	509
	.byte	0			// the program's setting
	.word	0xaa55
