/* The bare program: loaded by boot.S at 0x10000 as a flat image of
   everything up to .bss; .bss follows and is zeroed by start.S; the stack
   grows down from 0x90000. */
ENTRY(bare_start)
SECTIONS
{
    . = 0x10000;
    .text : { KEEP(*(.text.start)) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .init_array : {
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) SORT_BY_INIT_PRIORITY(.ctors.*)))
        KEEP(*(.init_array .ctors))
        __init_array_end = .;
    }
    .data : { *(.data .data.*) *(.got .got.plt) }
    __image_end = .;
    .bss (NOLOAD) : { __bss_start = .; *(.bss .bss.*) *(COMMON) __bss_end = .; }
    /DISCARD/ : { *(.eh_frame*) *(.note*) *(.comment) *(.fini_array*) *(.dtors*) }
}
ASSERT(__image_end - 0x10000 <= 8 * 64 * 512, "the image outgrows what boot.S loads");
ASSERT(__bss_end <= 0x80000, "the .bss reaches the stack");
