// Runs one block through one block function (a name from the engine's table,
// or "openssl" for OpenSSL's SHA512_Transform), after a first block that
// warms lazy binding and CPUID caches, so that an instruction trace of the
// second call holds one block's work and nothing else; with --two, two
// consecutive blocks a call, through the entry's multi-block form (or its
// single-block function twice) and OpenSSL's block function called for two.
// Prints the entry address traced, for bench/estimate.py.
// Usage: quill_block_trace [--two] NAME   or   quill_block_trace --list (the
// names of the block functions this processor runs, one a line, the one the
// engine chose followed by " chosen")   or   quill_block_trace --table (the
// names of all the table's entries, one a line)
#include "sha512_private.h"

#include <openssl/sha.h>

#include <cstdio>
#include <cstring>

namespace {

// SHA512_Transform is deprecated but is the one OpenSSL call that hashes
// exactly one block with no buffering around it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
SHA512_CTX openssl_context;

void openssl_start() { SHA512_Init(&openssl_context); }
void openssl_block(sha512_context*, const unsigned char* block) {
    SHA512_Transform(&openssl_context, block);
}
void (*const openssl_transform)(SHA512_CTX*, const unsigned char*) = SHA512_Transform;
// OpenSSL's update of two whole blocks calls its block function once, for
// both.
void openssl_two_blocks(sha512_context*, const unsigned char* blocks) {
    SHA512_Update(&openssl_context, blocks, 256);
}
#pragma GCC diagnostic pop

// Two blocks through a table entry without a multi-block form.
sha512_block_function single_block;
[[gnu::noinline]] void single_block_twice(sha512_context* context, const unsigned char* blocks) {
    single_block(context, blocks);
    single_block(context, blocks + 128);
}

const sha512_block_entry* find(const char* name) {
    for (std::size_t i = 0; i < sha512_block_table_length; ++i) {
        const sha512_block_entry& entry = sha512_block_table[i];
        if (std::strcmp(entry.name, name) == 0 && entry.usable()) return &entry;
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    const bool two = argc == 3 && std::strcmp(argv[1], "--two") == 0;
    if (two) --argc, ++argv;
    if (argc != 2) {
        std::fprintf(stderr, "usage: quill_block_trace [--two] NAME|openssl|--list|--table\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--list") == 0) {
        for (std::size_t i = 0; i < sha512_block_table_length; ++i) {
            const sha512_block_entry& entry = sha512_block_table[i];
            if (entry.usable())
                std::printf("%s%s\n", entry.name,
                            &entry == &sha512_chosen_entry() ? " chosen" : "");
        }
        return 0;
    }
    if (std::strcmp(argv[1], "--table") == 0) {
        for (std::size_t i = 0; i < sha512_block_table_length; ++i)
            std::printf("%s\n", sha512_block_table[i].name);
        return 0;
    }
    const bool openssl = std::strcmp(argv[1], "openssl") == 0;
    if (openssl) openssl_start();
    const sha512_block_entry* entry = openssl ? nullptr : find(argv[1]);
    if (!openssl && !entry) {
        std::fprintf(stderr, "no usable block function %s\n", argv[1]);
        return 2;
    }
    // What each of the two calls runs, and the function the trace starts at:
    // for OpenSSL its SHA512_Transform, whose block function the estimate
    // finds from there.
    sha512_block_function run = openssl ? openssl_block : entry->run;
    const void* traced = openssl ? reinterpret_cast<const void*>(openssl_transform)
                                 : reinterpret_cast<const void*>(run);
    sha512_blocks_function run_blocks = nullptr;
    if (two && openssl) {
        run = openssl_two_blocks;
    } else if (two && entry->run_blocks) {
        run_blocks = entry->run_blocks;
        traced = reinterpret_cast<const void*>(run_blocks);
    } else if (two) {
        single_block = entry->run;
        run = single_block_twice;
        traced = reinterpret_cast<const void*>(run);
    }
    // The program's own load address, for code qemu's disassembler cannot
    // name: sha512_init's address here against its address in the file.
    std::printf("entry %p\nsha512_init %p\n", traced, reinterpret_cast<const void*>(sha512_init));
    std::fflush(stdout);
    sha512_context context;
    sha512_init(&context);
    unsigned char blocks[256];
    for (unsigned i = 0; i < sizeof blocks; ++i)
        blocks[i] = static_cast<unsigned char>(i * 131 + 7);
    for (int call = 0; call < 2; ++call) {
        if (run_blocks)
            run_blocks(&context, blocks, 2);
        else
            run(&context, blocks);
    }
    std::printf("state %016llx\n", static_cast<unsigned long long>(context.state[0]));
    return 0;
}
