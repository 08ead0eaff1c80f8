#!/usr/bin/env python3
"""Static cost estimate of SHA-512 blocks on x86, per block function.

Emulated timings say nothing about a real processor, so this estimates
instead, for a 32-bit build (-m32, cmake/m32.cmake) or an x86-64 one, told
apart by the ELF class of its quill_block_trace. For each block function
(and for OpenSSL's own block function, reached through SHA512_Transform in
the libcrypto of the same machine), it
  1. records the instructions one call executes, with the general registers
     before each (qemu-i386 or qemu-x86_64 with one instruction per
     translation block, its log limited to 128 KiB either side of the entry),
     from the function's entry to its return, callees included, on the
     second call of a run (quill_block_trace): one block, or with --two two
     consecutive blocks through the multi-block form where the entry has one
     (and OpenSSL's block function called for two);
  2. feeds that straight-line trace to llvm-mca (throughput and port
     pressure, but every load independent of every store);
  3. walks the same trace for a latency bound that llvm-mca leaves out: each
     instruction waits for its register sources and, for a load, for the
     stores that last wrote the bytes it reads (addresses computed from the
     logged registers), then takes llvm-mca's latency for it (a
     load-and-operate instruction only its operation's share after its
     register source, as llvm-mca models it); a value sent through a stack
     slot thus costs a full load latency after the stored value was ready.
The estimate is the larger of the two. It is an ESTIMATE for the -mcpu model,
not a measurement.

A 32-bit block function that qemu's processor cannot run (qemu has no
AVX-512) is traced from the disassembly instead: the function is straight-line code, so
its executed instructions are its listing from entry to return, through the
calls it makes, with the general registers followed by a small interpreter
of the few instructions that set them (the frame's pushes, moves and
realignment); any conditional jump stops it. The memory addresses are then
made up, but consistent, which is all the latency bound needs.

Usage: estimate.py [--two] BUILD_DIR MCPU [NAME...]   (NAME "openssl":
OpenSSL's; no NAME: OpenSSL's and every block function of the engine's table)
BUILD_DIR is a build with quill_block_trace built. Prints a Markdown table."""

import os
import re
import subprocess
import sys
import tempfile

MCA = "llvm-mca-15"


class Machine:
    """What differs between the 32-bit and the x86-64 traces."""

    def __init__(self, bits):
        self.bits = bits
        wide = bits == 64
        self.qemu = "qemu-x86_64-static" if wide else "qemu-i386-static"
        self.triple = "x86_64-linux-gnu" if wide else "i686-linux-gnu"
        self.libcrypto = ("/usr/lib/x86_64-linux-gnu/libcrypto.so.3" if wide
                          else "/usr/lib/i386-linux-gnu/libcrypto.so.3")
        self.sp = "rsp" if wide else "esp"
        self.word = 8 if wide else 4
        self.mask = (1 << bits) - 1
        self.name = "x86-64" if wide else "32-bit x86"
        self.openssl = "OpenSSL" if wide else "OpenSSL-32"


def machine_of(binary):
    """The machine of an ELF file, from its class byte."""
    with open(binary, "rb") as f:
        return Machine(64 if f.read(5)[4] == 2 else 32)


MACHINE = Machine(32)
# How far either side of the entry the log reaches: enough for a block
# function's code and whatever it calls in the program's text (the portable
# function, for one, calls the PIC thunks near the start of the text).
FUNCTION_SPAN = 0x20000

# General registers by family, named as the trace's register lines name them
# (eax on 32-bit x86, rax on x86-64).
GPR = {}
for full, parts in {
    "ax": ("ax", "al", "ah"), "bx": ("bx", "bl", "bh"), "cx": ("cx", "cl", "ch"),
    "dx": ("dx", "dl", "dh"), "si": ("si", "sil"), "di": ("di", "dil"), "bp": ("bp", "bpl"),
    "sp": ("sp", "spl"),
}.items():
    for p in parts + ("e" + full, "r" + full):
        GPR[p] = full
for i in range(8, 16):
    for suffix in ("", "d", "w", "b"):
        GPR[f"r{i}{suffix}"] = f"r{i}"





def register_family(name):
    """The architectural register a name belongs to (xmm3 and ymm3 are one)."""
    if name in GPR:
        return GPR[name]
    m = re.fullmatch(r"[xyz]mm(\d+)", name)
    if m:
        return "xmm" + m.group(1)
    if re.fullmatch(r"mm\d", name):
        return name
    return None


def split_operands(text):
    """AT&T operands, split on the commas outside parentheses."""
    out, depth, cur = [], 0, ""
    for ch in text:
        if ch == "," and depth == 0:
            out.append(cur.strip())
            cur = ""
            continue
        depth += ch == "("
        depth -= ch == ")"
        cur += ch
    if cur.strip():
        out.append(cur.strip())
    return out


MEMORY = re.compile(r"^(?:%(\w+):)?(-?0x[0-9a-f]+|-?\d+)?\((%\w+)?(?:,(%\w+))?(?:,(\d))?\)$")
ABSOLUTE = re.compile(r"^(?:%(\w+):)?(-?0x[0-9a-f]+|-?\d+)$")


def effective_address(operand, regs):
    """(segment, address) of a memory operand, or None for a register or immediate."""
    m = MEMORY.match(operand)
    if m:
        seg, disp, base, index, scale = m.groups()
        value = int(disp, 0) if disp else 0
        if base == "%rip":  # the program's constants, which no store of a block touches
            value += 1 << 48
        elif base:
            value += regs[register_family(base[1:])]
        if index:
            value += regs[register_family(index[1:])] * int(scale or 1)
        return seg, value & MACHINE.mask
    if operand.startswith("$") or operand.startswith("%"):
        return None
    m = ABSOLUTE.match(operand)
    if m:  # a bare address (absolute memory operand)
        return m.group(1), int(m.group(2), 0) & MACHINE.mask
    return None


def access_size(mnemonic, operands):
    """Bytes a memory operand of this instruction covers."""
    if any("%ymm" in o for o in operands):
        return 32
    if mnemonic in ("movq", "vmovq", "movlps", "movhps", "movlpd", "movhpd", "movsd", "vmovsd",
                    "movddup", "vmovddup", "vmovlps", "vmovhps", "vmovlpd", "vmovhpd",
                    "movq2dq", "pinsrq", "pextrq"):
        return 8
    if mnemonic in ("movd", "vmovd", "movss", "vmovss"):
        return 4
    if any("%xmm" in o for o in operands):
        return 16
    if any(re.fullmatch(r"%mm\d", o) for o in operands):
        return 8
    if any(re.fullmatch(r"%r([a-ds]x|[sd]i|[sb]p|\d+)", o) for o in operands):
        return 8
    if mnemonic.endswith("w") and mnemonic not in ("pshufw",):
        return 2
    if mnemonic.endswith("b") and not mnemonic.startswith("p"):
        return 1
    return 4


FLAG_WRITERS = re.compile(r"^(add|adc|sub|sbb|and|or|xor|cmp|test|inc|dec|neg|sh[lr]|sa[lr]|ro[lr]|"
                          r"rc[lr]|shld|shrd|bt|bsf|bsr|imul|mul|div|idiv)[lwb]?$")
FLAG_READERS = re.compile(r"^(adc|sbb|rc[lr])[lwb]?$|^(j|cmov|set)")
PURE_WRITES = re.compile(r"^(v?mov|lea|v?pshuf[dlh]|v?pshufw|v?cvt|v?lddqu|pop|v?movq2dq|"
                         r"v?movdq2q|v?pextr|v?pmovmsk|rdtsc|cpuid|xgetbv)")


def parse_instruction(text):
    """(mnemonic, operands) of one AT&T line from qemu's disassembly."""
    parts = text.split(None, 1)
    mnemonic = parts[0]
    prefixes = ("lock", "rep", "repz", "repnz", "data16", "notrack", "bnd")
    while mnemonic in prefixes and len(parts) > 1:
        parts = parts[1].split(None, 1)
        mnemonic = parts[0]
    operands = split_operands(parts[1]) if len(parts) > 1 else []
    return mnemonic, operands


def registers_in(operand):
    return [f for f in (register_family(r) for r in re.findall(r"%(\w+)", operand)) if f]


def dependencies(mnemonic, operands):
    """(data registers read, address registers read, registers written, is a
    copy between registers)."""
    reads, addresses, writes = set(), set(), set()
    vex = mnemonic.startswith("v") and len(operands) >= 3
    if mnemonic.startswith(("push", "pop", "call", "ret")):
        reads.add("sp")
        writes.add("sp")
    for i, op in enumerate(operands):
        regs = registers_in(op)
        last = i == len(operands) - 1
        if "(" in op:
            addresses.update(regs)
        elif op.startswith("%") and last:
            family = regs[0] if regs else None
            if family:
                writes.add(family)
                pure = PURE_WRITES.match(mnemonic) or vex
                if not pure:
                    reads.add(family)
        else:
            reads.update(regs)
    if mnemonic.startswith("pop") and operands and operands[0].startswith("%"):
        writes.update(registers_in(operands[0]))
    if mnemonic.startswith("push"):
        for op in operands:
            reads.update(registers_in(op))
    # Zero idioms: xor x, x and pxor x, x read nothing.
    if re.match(r"^v?p?xor", mnemonic) and len(set(operands)) == 1 and len(operands) >= 2:
        reads = set()
    if FLAG_WRITERS.match(mnemonic):
        writes.add("flags")
    if FLAG_READERS.match(mnemonic):
        reads.add("flags")
    copy = (re.match(r"^v?mov(q|dqa|dqu|aps|apd|ups|upd|l|d)$", mnemonic) is not None
            and len(operands) == 2 and all(o.startswith("%") for o in operands))
    return reads, addresses, writes, copy


def memory_accesses(mnemonic, operands, regs):
    """[(kind, segment, address, size)], kind "load" or "store"."""
    out = []
    word = MACHINE.word
    if mnemonic.startswith(("push", "call")):
        out.append(("store", None, (regs["sp"] - word) & MACHINE.mask, word))
    if mnemonic.startswith(("pop", "ret")):
        out.append(("load", None, regs["sp"], word))
    if mnemonic.startswith("lea") or mnemonic.startswith("nop") or mnemonic.startswith("j"):
        return out
    if mnemonic.startswith("call"):
        return out
    size = access_size(mnemonic, operands)
    for i, op in enumerate(operands):
        ea = effective_address(op, regs)
        if ea is None:
            continue
        seg, addr = ea
        last = i == len(operands) - 1 and len(operands) > 1
        if last and not mnemonic.startswith(("cmp", "test", "bt", "vcmp", "ucomi", "comi")):
            if not (PURE_WRITES.match(mnemonic) or mnemonic.startswith("v")):
                out.append(("load", seg, addr, size))
            out.append(("store", seg, addr, size))
        else:
            out.append(("load", seg, addr, size))
    return out


# qemu's register lines: EAX=... on 32-bit x86; RAX=..., R8 =... on x86-64.
REG_LINE = re.compile(r"\b(E[A-Z]{2}|R[A-Z]{2}|R\d{1,2}) ?=([0-9a-f]{8,16})")
REG_LINE_START = re.compile(r"^(EAX|ESI|RAX|RSI|R8 |R12)=")
TRACE_LINE = re.compile(r"^Trace \d+: \S+ \[[0-9a-f]+/([0-9a-f]+)/")
INSN_LINE = re.compile(r"^0x([0-9a-f]+):\s+((?:[0-9a-f]{2} )+)\s*(.*)$")


def one_instruction_option():
    """qemu 8.1 renamed -singlestep to -one-insn-per-tb."""
    usage = subprocess.run([MACHINE.qemu, "-h"], capture_output=True, text=True).stdout
    return "-one-insn-per-tb" if "one-insn-per-tb" in usage else "-singlestep"


def run_traced(binary, name, start, load_offset, two=False):
    """The executed (pc, text, registers) of the second call entering `start`
    (load_offset: the program's, see entry_address)."""
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "qemu.log")
        subprocess.run([MACHINE.qemu, one_instruction_option(), "-d", "in_asm,exec,cpu,nochain",
                        "-dfilter", f"0x{start - FUNCTION_SPAN:x}+0x{2 * FUNCTION_SPAN:x}", "-D", log, binary]
                       + (["--two"] if two else []) + [name], check=True, stdout=subprocess.DEVNULL)
        texts, executed = {}, []
        pending = None
        with open(log, errors="replace") as f:
            for line in f:
                m = INSN_LINE.match(line)
                if m:
                    texts[int(m.group(1), 16)] = m.group(3).strip()
                    continue
                m = TRACE_LINE.match(line)
                if m:
                    pending = [int(m.group(1), 16), {}]
                    executed.append(pending)
                    continue
                if pending is not None and REG_LINE_START.match(line):
                    for reg, value in REG_LINE.findall(line):
                        pending[1][register_family(reg.lower())] = int(value, 16)
    entries = [i for i, (pc, _) in enumerate(executed) if pc == start]
    if len(entries) < 2:
        sys.exit(f"{name}: the trace holds {len(entries)} calls, not two")
    first = entries[1]
    sp0 = executed[first][1]["sp"]
    # qemu's disassembler names a few instructions (vbroadcasti128, for one)
    # only as their first byte; objdump names those of the program itself.
    code = None
    trace = []
    for pc, regs in executed[first:]:
        if texts[pc].startswith(".byte"):
            code = code or disassembly(binary)
            if pc - load_offset not in code:
                sys.exit(f"{name}: no instruction known at 0x{pc:x}")
            texts[pc] = code[pc - load_offset]
        if trace and trace[-1][1].startswith("call"):
            target = re.search(r"0x([0-9a-f]+)$", trace[-1][1])
            if target and int(target.group(1), 16) != pc:
                sys.exit(f"{name}: a callee at 0x{target.group(1)} lies outside the traced span")
        text = texts[pc]
        # One string instruction (the wipe's rep stos), however many times
        # qemu steps it: llvm-mca charges it as one, a guess of its whole cost.
        if text.startswith("rep") and trace and trace[-1][0] == pc:
            continue
        trace.append((pc, text, regs))
        if text.startswith("ret") and regs["sp"] == sp0:
            return trace
    sys.exit(f"{name}: no return found in the trace")


def disassembly(binary):
    """{address: AT&T text} of the binary's code (operand-size suffixes on,
    as qemu prints them)."""
    out = subprocess.run(["objdump", "-d", "-M", "suffix", "--no-show-raw-insn", binary],
                         check=True, capture_output=True, text=True).stdout
    code = {}
    for m in re.finditer(r"^\s*([0-9a-f]+):\t(.+)$", out, re.M):
        code[int(m.group(1), 16)] = re.sub(r"\s+<[^>]*>$", "", m.group(2)).strip()
    return code


def block_function_symbol(binary, name):
    """The address of sha512_block_NAME, the table entry's function."""
    symbols = subprocess.run(["nm", "-C", binary], check=True, capture_output=True,
                             text=True).stdout
    m = re.search(rf"^([0-9a-f]+) T sha512_block_{name}\(sha512_context\*, unsigned char const\*\)$",
                  symbols, re.M)
    if not m:
        sys.exit(f"{name}: no sha512_block_{name} in {binary}")
    return int(m.group(1), 16)


def static_trace(binary, name):
    """The executed (pc, text, registers) of one call, from the disassembly of
    straight-line code. Arguments, the round constants reached through the
    GOT and the stack get made-up addresses in separate regions."""
    code = disassembly(binary)
    addresses = sorted(code)
    following = dict(zip(addresses, addresses[1:]))
    context, block, constants = 0x60000000, 0x60010000, 0x50000000
    regs = {r: 0 for r in ("ax", "bx", "cx", "dx", "si", "di", "bp")}
    regs["sp"] = 0x7fff0000 - 12  # after pushing two arguments and the return address
    memory = {regs["sp"] + 4: context, regs["sp"] + 8: block}
    got = {}  # a GOT slot's made-up pointer, one per slot

    def value(operand, pc):
        if operand.startswith("$"):
            return int(operand[1:], 0) & 0xFFFFFFFF
        if operand.startswith("%"):
            return regs[register_family(operand[1:])]
        seg, addr = effective_address(operand, regs)
        if addr in memory:
            return memory[addr]
        # A load from outside the stack: a GOT slot (the round constants).
        return got.setdefault(addr, constants + 0x1000 * len(got))

    pc = block_function_symbol(binary, name)
    trace = []
    sp0 = regs["sp"]
    while True:
        text = code[pc]
        trace.append((pc, text, dict(regs)))
        mnemonic, operands = parse_instruction(text)
        nxt = following[pc]
        base = re.sub(r"[lwb]$", "", mnemonic)
        if base == "push":
            regs["sp"] -= 4
            memory[regs["sp"]] = value(operands[0], pc)
        elif base == "pop":
            regs[register_family(operands[0][1:])] = memory[regs["sp"]]
            regs["sp"] += 4
        elif base == "call":
            regs["sp"] -= 4
            memory[regs["sp"]] = nxt
            nxt = int(operands[0], 16)
        elif base == "ret":
            if regs["sp"] == sp0:
                return trace
            nxt = memory[regs["sp"]]
            regs["sp"] += 4
        elif base == "jmp":
            nxt = int(operands[0], 16)
        elif mnemonic.startswith("j"):
            sys.exit(f"{name}: a conditional jump at 0x{pc:x}: not straight-line code")
        elif operands and operands[-1].startswith("%") and register_family(operands[-1][1:]) in regs:
            dest = register_family(operands[-1][1:])
            if base == "mov":
                regs[dest] = value(operands[0], pc)
            elif base == "lea":
                regs[dest] = effective_address(operands[0], regs)[1]
            elif base in ("add", "sub", "and", "xor", "or"):
                a, b = regs[dest], value(operands[0], pc)
                regs[dest] = {"add": a + b, "sub": a - b, "and": a & b, "xor": a ^ b,
                              "or": a | b}[base] & 0xFFFFFFFF
            elif not mnemonic.startswith("v") and not re.match(r"^(cmp|test)", mnemonic):
                sys.exit(f"{name}: {text} at 0x{pc:x} sets a general register the trace "
                         "does not follow")
        elif base == "mov" and "(" in operands[-1]:
            memory[effective_address(operands[-1], regs)[1]] = value(operands[0], pc)
        pc = nxt


def entry_address(binary, name, two=False):
    """The traced function's address in the running program, and the
    program's load offset (its addresses there less those in the file)."""
    out = subprocess.run([MACHINE.qemu, binary] + (["--two"] if two else []) + [name], check=True,
                         capture_output=True, text=True).stdout
    symbols = subprocess.run(["nm", "-C", binary], check=True, capture_output=True,
                             text=True).stdout
    init = int(re.search(r"^([0-9a-f]+) T sha512_init\(sha512_context\*\)$", symbols, re.M).group(1), 16)
    offset = int(re.search(r"sha512_init (0x[0-9a-f]+)", out).group(1), 16) - init
    return int(re.search(r"entry (0x[0-9a-f]+)", out).group(1), 16), offset


def openssl_block_entry(transform):
    """OpenSSL's block function: the last call SHA512_Transform makes, or on
    x86-64, where it ends in a jump, the first jump."""
    symbols = subprocess.run(["nm", "-D", MACHINE.libcrypto], check=True, capture_output=True,
                             text=True).stdout
    offset = int(re.search(r"^([0-9a-f]+) T SHA512_Transform@", symbols, re.M).group(1), 16)
    dis = subprocess.run(["objdump", "-d", f"--start-address=0x{offset:x}",
                          f"--stop-address=0x{offset + 0x40:x}", MACHINE.libcrypto],
                         check=True, capture_output=True, text=True).stdout
    calls = [int(t, 16) for t in re.findall(r"\scall\s+([0-9a-f]+)", dis)]
    jumps = [int(t, 16) for t in re.findall(r"\sjmp\s+([0-9a-f]+)", dis)]
    return transform - offset + (calls[-1] if calls else jumps[0])


def mca_line(text):
    """The trace line as llvm-mca should see it. llvm-mca charges a call 100
    cycles, a guess for the unknown callee, but here the callee follows in
    the trace: a call stands as the push of its return address, and a return
    as the release of that slot (the return stack predicts the address, so
    no data waits for its load). Branch targets as plain numbers would be
    read as memory operands."""
    if re.match(r"^call", text):
        return "pushq $0" if MACHINE.bits == 64 else "pushl $0"
    if re.match(r"^ret", text):
        return "addq $8, %rsp" if MACHINE.bits == 64 else "addl $4, %esp"
    return re.sub(r"^(j\w+)\s+0x[0-9a-f]+", r"\1 .", text)


def run_mca(assembly, mcpu):
    """llvm-mca's report (one iteration, with instruction info) on `assembly`."""
    with tempfile.NamedTemporaryFile("w", suffix=".s", delete=False) as f:
        f.write(assembly)
        path = f.name
    try:
        return subprocess.run([MCA, f"-mtriple={MACHINE.triple}", f"-mcpu={mcpu}", "-iterations=1",
                               "-instruction-info", path], check=True, capture_output=True,
                              text=True).stdout
    finally:
        os.unlink(path)


def mca(lines, mcpu):
    """(total cycles, per-instruction latencies) from llvm-mca over the trace."""
    out = run_mca("".join(mca_line(text) + "\n" for text in lines), mcpu)
    cycles = int(re.search(r"Total Cycles:\s+(\d+)", out).group(1))
    info = out.split("Instruction Info:")[1]
    latencies = []
    for line in info.splitlines():
        m = re.match(r"^\s*\d+\s+(\d+)\s+\S+\s", line)
        if m and not line.strip().startswith("["):
            latencies.append(int(m.group(1)))
    if len(latencies) != len(lines):
        sys.exit(f"llvm-mca listed {len(latencies)} instructions of {len(lines)}")
    return cycles, latencies


def load_latencies(mcpu):
    """llvm-mca's load-to-use latency for a general and for a vector register."""
    probe = ("movq (%rsp), %rax\nmovq (%rsp), %xmm0\n" if MACHINE.bits == 64
             else "movl (%esp), %eax\nmovq (%esp), %mm0\n")
    out = run_mca(probe, mcpu)
    lat = [int(m.group(1)) for m in re.finditer(r"^\s*\d+\s+(\d+)\s+\S+\s+\*", out, re.M)]
    return {"general": lat[0], "vector": lat[1]}


def latency_bound(trace, latencies, load_latency):
    """Longest dependency chain, through registers and through memory.

    An instruction waits for its data registers; its load part waits for the
    address registers and for the stores that last wrote the bytes it reads,
    and then takes the load latency. So a load-and-operate instruction whose
    memory word is ready early costs only its operation after its register
    source, as on the processor, while a value sent through a stack slot
    costs the store and a full load."""
    ready = {}  # register -> cycle its value is ready
    stored = {}  # (segment, byte address) -> cycle the stored byte is ready
    finish = 0
    counts = {"loads": 0, "stores": 0, "copies": 0}
    for (pc, text, regs), lat in zip(trace, latencies):
        mnemonic, operands = parse_instruction(text)
        reads, addresses, writes, copy = dependencies(mnemonic, operands)
        counts["copies"] += copy
        data = max([ready.get(r, 0) for r in reads] + [0])
        address = max([ready.get(r, 0) for r in addresses] + [0])
        accesses = memory_accesses(mnemonic, operands, regs)
        loads = [a for a in accesses if a[0] == "load"]
        counts["loads"] += len(loads)
        if loads:
            memory = max([address] + [stored.get((seg, addr + k), 0)
                                      for _, seg, addr, size in loads for k in range(size)])
            vector = any(re.search(r"%[xy]?mm", o) for o in operands)
            operation = max(1, lat - load_latency["vector" if vector else "general"])
            done = max(memory + lat, data + operation)
        else:
            done = max(data, address) + lat
        for kind, seg, addr, size in accesses:
            if kind == "store":
                counts["stores"] += 1
                # The stored bytes are ready when the data is; a load behind
                # them then takes its own latency.
                for k in range(size):
                    stored[(seg, addr + k)] = data
        for r in writes:
            ready[r] = done
        finish = max(finish, done)
    return finish, counts


# Instructions only AVX-512 (EVEX) processors have: llvm-mca models them on
# any processor, so a function using them is estimated only on a model with
# AVX-512, as the compiler's own -march knows it.
EVEX_ONLY = re.compile(r"^(vpro[lr][dq]|vpternlog[dq]|kmov|vpermt2|vpermi2)")


def model_has_avx512(mcpu):
    macros = subprocess.run(["clang", f"-m{MACHINE.bits}", f"-march={mcpu}", "-dM", "-E", "-x", "c",
                             os.devnull], check=True, capture_output=True, text=True).stdout
    return "__AVX512VL__" in macros


def estimate(binary, name, mcpu, traced, two):
    if traced:
        entry, load_offset = entry_address(binary, name, two)
        if name == "openssl":
            entry = openssl_block_entry(entry)
        trace = run_traced(binary, name, entry, load_offset, two)
    elif MACHINE.bits == 32:
        trace = static_trace(binary, name)
    else:
        return "untraced"
    texts = [t for _, t, _ in trace]
    if any(EVEX_ONLY.match(t) for t in texts) and not model_has_avx512(mcpu):
        return None
    cycles, latencies = mca(texts, mcpu)
    bound, counts = latency_bound(trace, latencies, load_latencies(mcpu))
    return {"instructions": len(trace), "mca": cycles, "latency": bound,
            "ssse3": any(t.startswith("pshufb") for t in texts),
            "avx2": any(re.match(r"^vpshufb.*%ymm", t) for t in texts),
            "estimate": max(cycles, bound), "traced": traced, **counts}


def main():
    global MACHINE
    args = sys.argv[1:]
    two = args[:1] == ["--two"]
    if two:
        args = args[1:]
    build, mcpu, names = args[0], args[1], args[2:]
    binary = os.path.join(build, "bench", "quill_block_trace")
    MACHINE = machine_of(binary)
    blocks = 2 if two else 1
    chosen = None
    listed = subprocess.run([MACHINE.qemu, binary, "--list"], check=True, capture_output=True,
                            text=True).stdout.splitlines()
    runs = [line.split()[0] for line in listed]
    if not names:  # OpenSSL's and every block function of the table
        table = subprocess.run([MACHINE.qemu, binary, "--table"], check=True,
                               capture_output=True, text=True).stdout.split()
        names = ["openssl"] + table
        chosen = next((line.split()[0] for line in listed if line.endswith(" chosen")), None)
    results = {n: estimate(binary, n, mcpu, n == "openssl" or n in runs, two) for n in names}
    ref = results.get("openssl")
    what = "two consecutive 128-byte blocks" if two else "one 128-byte block"
    print(f"\n{MACHINE.name} block functions, {what}: static ESTIMATE for "
          f"-mcpu={mcpu} (llvm-mca over the executed trace, and a latency bound with "
          f"store-to-load forwarding; the estimate is the larger), not a measurement; "
          f"traced under qemu" + (", or (*) from the disassembly where qemu lacks the instructions"
                                  if MACHINE.bits == 32 else ""))
    print("| block function | instructions | loads | stores | register copies | llvm-mca cycles "
          f"| latency bound | estimated cycles | estimated cycles/byte | speed vs {MACHINE.openssl} "
          "(est.) |")
    print("| --- |" + " --- |" * 9)
    for n, r in results.items():
        if r is None:
            print(f"| {n} | - | - | - | - | - | - | - | - | - (-mcpu={mcpu} has no AVX-512) |")
            continue
        if r == "untraced":
            print(f"| {n} | - | - | - | - | - | - | - | - | - (qemu cannot run it) |")
            continue
        label = n + (" (chosen)" if n == chosen else "") + ("" if r["traced"] else " (*)")
        if n == "openssl":
            path = ("AVX2 path" if r["avx2"] else "SSSE3 path" if r["ssse3"]
                    else "(not its vector path)")
            label = f"{MACHINE.openssl} {path}"
        ratio = f"{ref['estimate'] / r['estimate']:.2f}x" if ref else "-"
        print(f"| {label} | {r['instructions']} | {r['loads']} | {r['stores']} | {r['copies']} "
              f"| {r['mca']} | {r['latency']} | {r['estimate']} "
              f"| {r['estimate'] / (128 * blocks):.2f} | {ratio} |")


if __name__ == "__main__":
    main()
