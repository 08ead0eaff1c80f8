// The engine on a processor with no system underneath (boot.S, start.S):
// for every entry of the engine's table that this processor runs, the
// published digests of the short NIST messages and the digests and chained
// fingerprints of the repository's chain cases, each message fed whole and
// in pieces of several sizes; the block function called straight, with
// stacks 0, 4, 8 and 12 bytes off 16-byte alignment, keeping the
// callee-saved registers and the stack pointer and leaving the x87 stack
// empty, and an assembler function's frame wiped. Then the public calls
// through the entry the engine chose. Reports on port 0xe9, one line each:
//   usable: NAME...       the entries this processor runs
//   chosen: NAME          the one the engine chose
//   entry NAME: ok | entry NAME: FAIL ...
//   verdict: pass | verdict: fail
// and a processor exception as "exception N at EIP" (no verdict follows).
#include "sha512_private.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

extern "C" {
extern const char bare_short_messages[];
extern const char bare_chain_cases[];
unsigned bare_call_block(sha512_block_function run, sha512_context* context,
                         const unsigned char* block, void* stack);
void bare_main();
void bare_shutdown();
void bare_exception(const std::uint32_t* frame);
}

namespace {

// ---- output on port 0xe9, and the emulator's shutdown port

void put(char c) { __asm__ __volatile__("outb %0, $0xe9" : : "a"(c)); }

void print(const char* s) {
    while (*s)
        put(*s++);
}

void print_number(std::uint32_t v) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (n)
        put(digits[--n]);
}

const char hex_digits[] = "0123456789abcdef";

void print_hex32(std::uint32_t v) {
    print("0x");
    for (int shift = 28; shift >= 0; shift -= 4)
        put(hex_digits[(v >> shift) & 15]);
}

// ---- the vector files as text

struct text_view {
    const char* at;
    std::size_t length;
};

bool starts_with(const text_view& line, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= line.length || line.at[i] != prefix[i]) return false;
    return true;
}

// The next line (without its CR LF) from `cursor`, which moves past it.
bool next_line(const char*& cursor, text_view& line) {
    if (!*cursor) return false;
    line.at = cursor;
    while (*cursor && *cursor != '\n')
        ++cursor;
    line.length = static_cast<std::size_t>(cursor - line.at);
    if (*cursor) ++cursor;
    if (line.length && line.at[line.length - 1] == '\r') --line.length;
    return true;
}

// Field `index` of a tab-separated line.
text_view field(const text_view& line, int index) {
    std::size_t start = 0;
    for (int f = 0; f < index; ++f) {
        while (start < line.length && line.at[start] != '\t')
            ++start;
        ++start;
    }
    std::size_t end = start;
    while (end < line.length && line.at[end] != '\t')
        ++end;
    if (start > line.length) start = end = line.length;
    return {line.at + start, end - start};
}

std::uint32_t to_number(const text_view& t) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < t.length && t.at[i] >= '0' && t.at[i] <= '9'; ++i)
        v = v * 10 + static_cast<std::uint32_t>(t.at[i] - '0');
    return v;
}

int nibble(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

std::size_t from_hex(const text_view& t, unsigned char* out) {
    for (std::size_t i = 0; 2 * i + 1 < t.length; ++i)
        out[i] = static_cast<unsigned char>(nibble(t.at[2 * i]) << 4 | nibble(t.at[2 * i + 1]));
    return t.length / 2;
}

bool equals_hex(const unsigned char* digest, const text_view& hex) {
    if (hex.length != 128) return false;
    for (int i = 0; i < 64; ++i)
        if (hex.at[2 * i] != hex_digits[digest[i] >> 4] ||
            hex.at[2 * i + 1] != hex_digits[digest[i] & 15])
            return false;
    return true;
}

bool equals_text(const char* text, const text_view& expected) {
    for (std::size_t i = 0; i < expected.length; ++i)
        if (text[i] != expected.at[i]) return false;
    return text[expected.length] == 0;
}

// ---- hashing through one table entry, or through the public calls

// The row under test: a table entry, or null for the public calls (the
// entry the engine chose).
const sha512_block_entry* row;

// Piece lengths a message is fed in, each piece followed by an update of
// length 0 with a null pointer; 0 feeds the whole message at once. They end
// on block edges, cross them and are single bytes. Messages of many blocks
// take the first three only, to keep each run within seconds.
const std::size_t piece_lengths[] = {0, 1, 200, 3, 64, 127, 128};
constexpr std::size_t long_message = 256;
constexpr std::size_t pieces_for_long_messages = 3;

void digest_in_pieces(const unsigned char* data, std::size_t length, std::size_t piece,
                      unsigned char digest[64], char* text = nullptr) {
    sha512_context context;
    sha512_init(&context);
    for (std::size_t at = 0; at < length;) {
        std::size_t n = piece == 0 || length - at < piece ? length - at : piece;
        if (row) {
            sha512_update_with(&context, data + at, static_cast<std::uint32_t>(n), *row);
            sha512_update_with(&context, nullptr, 0, *row);
        } else {
            sha512_update(&context, data + at, static_cast<std::uint32_t>(n));
            sha512_update(&context, nullptr, 0);
        }
        at += n;
    }
    if (row)
        sha512_final_with(digest, &context, *row);
    else
        sha512_finish(&context, text, digest);
}

// ---- the x87 tag word: two bits a register, 11 for empty

unsigned x87_tag_word() {
    unsigned char environment[28];
    __asm__ __volatile__("fnstenv %0\n\tfldenv %0" : "=m"(environment));
    return environment[8] | unsigned(environment[9]) << 8;
}

// ---- one row's checks

unsigned failures;

// Prints the first few failures of a row: what, and the case's name or
// number where given (a number of -1 is none).
void fail(const char* what, const char* detail = nullptr, long number = -1) {
    if (++failures <= 5) {
        print(failures == 1 ? " FAIL: " : "; ");
        print(what);
        if (detail) {
            print(" ");
            print(detail);
        }
        if (number >= 0) {
            print(" ");
            print_number(static_cast<std::uint32_t>(number));
        }
    }
}

unsigned char message[16385 + 16];
char name_text[64];

const char* name_of(const text_view& t) {
    std::size_t n = t.length < sizeof name_text - 1 ? t.length : sizeof name_text - 1;
    for (std::size_t i = 0; i < n; ++i)
        name_text[i] = t.at[i];
    name_text[n] = 0;
    return name_text;
}

// The NIST short messages: Len = bits, Msg = hex (00 for the empty one),
// MD = hex; every one in every piece length.
void check_short_messages() {
    const char* cursor = bare_short_messages;
    text_view line;
    std::size_t length = 0;
    unsigned records = 0;
    while (next_line(cursor, line)) {
        if (starts_with(line, "Len = ")) {
            length = to_number({line.at + 6, line.length - 6}) / 8;
        } else if (starts_with(line, "Msg = ")) {
            from_hex({line.at + 6, line.length - 6}, message);
        } else if (starts_with(line, "MD = ")) {
            ++records;
            for (std::size_t piece : piece_lengths) {
                unsigned char digest[64];
                digest_in_pieces(message, length, piece, digest);
                if (!equals_hex(digest, {line.at + 5, line.length - 5}))
                    fail("short message of bytes", nullptr, static_cast<long>(length));
            }
        }
    }
    if (records != 129) fail("short message records read:", nullptr, records);
}

// The chain cases: name, length, hex message, pattern (hex, mod251 or
// fill61), fingerprint, first 32 hex of D11, D1. D1 in every piece length;
// the fingerprint (D12 as text) from D1 by eleven digests of 64 bytes. The
// million-byte case is left to the hosted tests: too slow here.
void check_chain_cases() {
    const char* cursor = bare_chain_cases;
    text_view line;
    next_line(cursor, line); // the header
    unsigned cases = 0;
    while (next_line(cursor, line)) {
        const text_view pattern = field(line, 3);
        const std::size_t length = to_number(field(line, 1));
        if (starts_with(pattern, "fill61")) continue;
        if (length > sizeof message) {
            fail("chain case too long:", name_of(field(line, 0)));
            continue;
        }
        ++cases;
        if (starts_with(pattern, "mod251"))
            for (std::size_t i = 0; i < length; ++i)
                message[i] = static_cast<unsigned char>(i % 251);
        else
            from_hex(field(line, 2), message);
        unsigned char digest[64];
        const std::size_t shapes =
            length > long_message ? pieces_for_long_messages : std::size(piece_lengths);
        for (std::size_t k = 0; k < shapes; ++k) {
            digest_in_pieces(message, length, piece_lengths[k], digest);
            if (!equals_hex(digest, field(line, 6)))
                fail("D1 of", name_of(field(line, 0)), static_cast<long>(piece_lengths[k]));
        }
        char text[129];
        for (int link = 2; link <= 12; ++link)
            digest_in_pieces(digest, 64, 0, digest, text);
        if (row ? !equals_hex(digest, field(line, 4)) : !equals_text(text, field(line, 4)))
            fail("fingerprint of", name_of(field(line, 0)));
    }
    if (cases < 16) fail("chain cases read:", nullptr, cases);
}

// The block function called straight from stacks 0, 4, 8 and 12 bytes off
// 16-byte alignment: the registers and the stack pointer kept, the x87 stack
// left empty, the record as the portable function leaves it. An assembler
// function also wipes its frame: no word under the call point may hold one
// of the last round's working variables or a W + K it staged.
alignas(16) unsigned char call_stack[16384];

bool same_text(const char* a, const char* b) {
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

bool wipes_its_frame(const sha512_block_entry& entry) {
    for (const char* name : {"mmx_ssse3", "avx", "avx2", "avx512"})
        if (same_text(entry.name, name)) return true;
    return false;
}

// The first word under `top` that equals one of the words, or -1.
long find_words(const unsigned char* top, const std::uint64_t* words, int count) {
    for (const unsigned char* at = top - 8; at >= call_stack; at -= 8) {
        std::uint64_t v;
        std::memcpy(&v, at, 8);
        for (int i = 0; i < count; ++i)
            if (v == words[i]) return static_cast<long>(top - at);
    }
    return -1;
}

void check_calls() {
    for (std::uint32_t offset = 0; offset < 16; offset += 4) {
        sha512_context context;
        for (int i = 0; i < 8; ++i)
            context.state[i] = 0x0123456789abcdefULL * (i + 3) + offset;
        context.bit_count[0] = 1024;
        context.bit_count[1] = 0;
        unsigned char block[128];
        for (int i = 0; i < 128; ++i) {
            block[i] = static_cast<unsigned char>(i * 29 + offset);
            context.buffer[i] = static_cast<unsigned char>(i * 7);
        }
        sha512_context expected = context;
        sha512_block_portable(&expected, block);

        std::memset(call_stack, 0, sizeof call_stack);
        unsigned char* const top = call_stack + sizeof call_stack - 256 + offset;
        const unsigned kept = bare_call_block(row->run, &context, block, top);
        if (kept & 1) fail("ebx not kept, stack offset", nullptr, offset);
        if (kept & 2) fail("esi not kept, stack offset", nullptr, offset);
        if (kept & 4) fail("edi not kept, stack offset", nullptr, offset);
        if (kept & 8) fail("ebp not kept, stack offset", nullptr, offset);
        if (kept & 16) fail("esp not kept, stack offset", nullptr, offset);
        if (std::memcmp(&context, &expected, sizeof context) != 0)
            fail("record differs from the portable function's, stack offset", nullptr, offset);
        if (x87_tag_word() != 0xFFFF) fail("x87 registers left in use after a block");

        if (!wipes_its_frame(*row)) continue;
        // a..h after round 79 are the state's growth; W64..W79 stay in the
        // buffer.
        std::uint64_t left[24];
        for (int i = 0; i < 8; ++i)
            left[i] = expected.state[i] - (0x0123456789abcdefULL * (i + 3) + offset);
        for (int t = 64; t < 80; ++t) {
            std::uint64_t w;
            std::memcpy(&w, expected.buffer + 8 * (t % 16), 8);
            left[8 + t - 64] = w + sha512_round_constants[t];
        }
        const long depth = find_words(top, left, 24);
        if (depth >= 0) fail("frame not wiped: a secret word this many bytes down", nullptr, depth);
    }
}

void check_row(const char* name) {
    failures = 0;
    print("entry ");
    print(name);
    print(":");
    // The straight calls first: a register the function fails to keep would
    // derail the engine's own calls that follow.
    if (row) check_calls();
    check_short_messages();
    check_chain_cases();
    if (x87_tag_word() != 0xFFFF) fail("x87 registers left in use after the messages");
    print(failures ? "\n" : " ok\n");
}

} // namespace

void bare_main() {
    print("usable:");
    for (std::size_t i = 0; i < sha512_block_table_length; ++i)
        if (sha512_block_table[i].usable()) {
            print(" ");
            print(sha512_block_table[i].name);
        }
    print("\nchosen: ");
    print(sha512_chosen_entry().name);
    print("\n");

    unsigned failed_rows = 0;
    for (std::size_t i = 0; i < sha512_block_table_length; ++i) {
        if (!sha512_block_table[i].usable()) continue;
        row = &sha512_block_table[i];
        check_row(row->name);
        failed_rows += failures != 0;
    }
    row = nullptr;
    check_row("public calls");
    failed_rows += failures != 0;
    print(failed_rows ? "verdict: fail\n" : "verdict: pass\n");
}

void bare_shutdown() {
    for (const char* s = "Shutdown"; *s; ++s)
        __asm__ __volatile__("outb %0, %1" : : "a"(*s), "Nd"(std::uint16_t(0x8900)));
}

// Vectors 8, 10 to 14, 17, 21, 29 and 30 push an error code before eip.
void bare_exception(const std::uint32_t* frame) {
    const std::uint32_t vector = frame[0];
    const bool error_code = vector == 8 || (vector >= 10 && vector <= 14) || vector == 17 ||
                            vector == 21 || vector == 29 || vector == 30;
    print("\nexception ");
    print_number(vector);
    print(" at ");
    print_hex32(frame[error_code ? 2 : 1]);
    print("\n");
    bare_shutdown();
}
