// Runs one block through one block function (a name from the engine's table,
// or "openssl" for OpenSSL's SHA512_Transform), after a first block that
// warms lazy binding and CPUID caches, so that an instruction trace of the
// second call holds one block's work and nothing else. Prints the entry
// address traced, for bench/estimate_m32.py.
// Usage: quill_block_trace NAME   or   quill_block_trace --list (the names of
// the block functions this processor runs, one a line, the one the engine
// chose followed by " chosen")   or   quill_block_trace --table (the names of
// all the table's entries, one a line)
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
#pragma GCC diagnostic pop

sha512_block_function find(const char* name) {
    for (std::size_t i = 0; i < sha512_block_table_length; ++i) {
        const sha512_block_entry& entry = sha512_block_table[i];
        if (std::strcmp(entry.name, name) == 0 && entry.usable()) return entry.run;
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quill_block_trace NAME|openssl|--list|--table\n");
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
    const sha512_block_function run = openssl ? openssl_block : find(argv[1]);
    if (!run) {
        std::fprintf(stderr, "no usable block function %s\n", argv[1]);
        return 2;
    }
    const void* entry = openssl ? reinterpret_cast<const void*>(openssl_transform)
                                : reinterpret_cast<const void*>(run);
    std::printf("entry %p\n", entry);
    std::fflush(stdout);
    sha512_context context;
    sha512_init(&context);
    unsigned char block[128];
    for (unsigned i = 0; i < sizeof block; ++i)
        block[i] = static_cast<unsigned char>(i * 131 + 7);
    for (int round = 0; round < 2; ++round)
        run(&context, block);
    std::printf("state %016llx\n", static_cast<unsigned long long>(context.state[0]));
    return 0;
}
