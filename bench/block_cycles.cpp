// Time-stamp counter cycles a block of each block function this processor
// runs (its single-block form) and of OpenSSL's SHA512_Transform, on the
// same 64 consecutive blocks a call: the fastest of 30 calls, the functions
// taking turns, and the median of that over 21 turns. On a shared machine
// the fastest call is the least disturbed one, which makes this steadier
// than the engine benchmark's MB/s; scripts/bench.sh runs the -m32 build
// where the kernel runs 32-bit programs. The counter ticks at a fixed rate,
// not the core's clock: the ratios are the result.
#include "sha512_private.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <x86intrin.h>

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
SHA512_CTX openssl_context;
void openssl_block(sha512_context*, const unsigned char* block) {
    SHA512_Transform(&openssl_context, block);
}
void openssl_start() { SHA512_Init(&openssl_context); }
#pragma GCC diagnostic pop

constexpr int blocks_a_call = 64, calls = 30, turns = 21;

double fastest_call(sha512_block_function run, sha512_context* context,
                    const unsigned char* blocks) {
    unsigned long long best = ~0ULL;
    for (int c = 0; c < calls; ++c) {
        const unsigned long long start = __rdtsc();
        for (int b = 0; b < blocks_a_call; ++b)
            run(context, blocks + 128 * b);
        best = std::min(best, __rdtsc() - start);
    }
    return double(best) / blocks_a_call;
}

} // namespace

int main() {
    openssl_start();
    struct row {
        const char* name;
        sha512_block_function run;
        std::vector<double> cycles;
    };
    std::vector<row> rows = {{"openssl", openssl_block, {}}};
    for (std::size_t i = 0; i < sha512_block_table_length; ++i)
        if (sha512_block_table[i].usable())
            rows.push_back({sha512_block_table[i].name, sha512_block_table[i].run, {}});
    std::vector<unsigned char> blocks(128 * blocks_a_call);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<unsigned char>(i * 131 + 7);
    sha512_context context;
    sha512_init(&context);
    for (int t = 0; t < turns; ++t)
        for (row& r : rows)
            r.cycles.push_back(fastest_call(r.run, &context, blocks.data()));
    for (row& r : rows)
        std::sort(r.cycles.begin(), r.cycles.end());
    const double openssl = rows[0].cycles[turns / 2];
    std::printf("\nblock functions timed with the time-stamp counter (%d-bit x86; single-block "
                "forms, the fastest of %d calls of %d blocks, median of %d turns)\n"
                "| block function | counter cycles a block | vs OpenSSL |\n| --- | --- | --- |\n",
                int(sizeof(void*) * 8), calls, blocks_a_call, turns);
    for (const row& r : rows) {
        const double median = r.cycles[turns / 2];
        std::printf("| %s%s | %.0f | %.2fx |\n", r.name,
                    r.run == sha512_chosen_entry().run ? " (chosen)" : "", median,
                    openssl / median);
    }
    return 0;
}
