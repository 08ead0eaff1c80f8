// The 32-bit XMM block functions' rounds (avx and avx512, the same .S files)
// timed natively on this x86-64 processor: assembled as x86-64 code that
// keeps 32-bit addresses (rounds_frame_x86_64.h), over a stack and data
// below 4 GiB. Same instructions as the 32-bit functions but for an
// address-size prefix on each memory operand and the frame's few moves; a
// measurement of the rounds, not of a 32-bit program. Each is first checked
// against the portable function. Prints cycles of the time-stamp counter
// per block (median of interleaved repetitions, and the fastest) and the
// ratios.
#include "sha512_private.h"

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>
#include <x86intrin.h>

using rounds_function = void (*)(std::uint64_t*, const unsigned char*, unsigned char*,
                                 const std::uint64_t*);
extern "C" {
void quill_sha512_block_avx(std::uint64_t*, const unsigned char*, unsigned char*,
                            const std::uint64_t*);
void quill_sha512_block_avx512(std::uint64_t*, const unsigned char*, unsigned char*,
                               const std::uint64_t*);
void quill_call_on_low_stack(rounds_function run, std::uint64_t* state, const unsigned char* block,
                             unsigned char* schedule, const std::uint64_t* k, void* stack);
}

namespace {

struct low_memory {
    std::uint64_t state[8];
    alignas(16) unsigned char schedule[128];
    alignas(16) unsigned char block[128];
    alignas(16) std::uint64_t k[80];
    alignas(16) unsigned char stack[65536];
};

// Runs `blocks` blocks, returning time-stamp counter cycles per block.
double cycles_per_block(rounds_function run, low_memory* m, int blocks) {
    void* top = m->stack + sizeof m->stack - 64;
    const unsigned long long start = __rdtsc();
    for (int i = 0; i < blocks; ++i)
        quill_call_on_low_stack(run, m->state, m->block, m->schedule, m->k, top);
    return double(__rdtsc() - start) / blocks;
}

bool matches_portable(rounds_function run, low_memory* m) {
    sha512_context expected;
    for (int i = 0; i < 8; ++i)
        expected.state[i] = m->state[i] = 0x0123456789abcdefULL * (i + 1);
    expected.bit_count[0] = expected.bit_count[1] = 0;
    std::memcpy(expected.buffer, m->schedule, 128);
    sha512_block_portable(&expected, m->block);
    quill_call_on_low_stack(run, m->state, m->block, m->schedule, m->k,
                            m->stack + sizeof m->stack - 64);
    return std::memcmp(expected.state, m->state, 64) == 0 &&
           std::memcmp(expected.buffer, m->schedule, 128) == 0;
}

} // namespace

int main() {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512vl")) {
        std::printf("this processor has no AVX-512VL: no native timing of the 32-bit rounds\n");
        return 0;
    }
    void* p = mmap(nullptr, sizeof(low_memory), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (p == MAP_FAILED) {
        std::perror("mmap below 4 GiB");
        return 1;
    }
    auto* m = static_cast<low_memory*>(p);
    std::memcpy(m->k, sha512_round_constants, sizeof m->k);
    for (int i = 0; i < 128; ++i)
        m->block[i] = static_cast<unsigned char>(i * 131 + 7);

    const struct {
        const char* name;
        rounds_function run;
    } functions[] = {{"avx", quill_sha512_block_avx}, {"avx512", quill_sha512_block_avx512}};
    for (const auto& f : functions)
        if (!matches_portable(f.run, m)) {
            std::printf("%s: rounds differ from the portable function's\n", f.name);
            return 1;
        }

    constexpr int repetitions = 15, blocks = 20000;
    std::vector<double> avx, avx512, ratio;
    for (int r = 0; r < repetitions; ++r) {
        // Alternating order, so neither always runs first.
        double a, b;
        if (r % 2) {
            a = cycles_per_block(quill_sha512_block_avx, m, blocks);
            b = cycles_per_block(quill_sha512_block_avx512, m, blocks);
        } else {
            b = cycles_per_block(quill_sha512_block_avx512, m, blocks);
            a = cycles_per_block(quill_sha512_block_avx, m, blocks);
        }
        avx.push_back(a);
        avx512.push_back(b);
        ratio.push_back(a / b);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("\n32-bit XMM rounds timed natively (x86-64 code with 32-bit addresses; "
                "time-stamp counter cycles per block, median of %d interleaved runs of %d "
                "blocks)\n",
                repetitions, blocks);
    // The fastest run too: on a shared machine it is the least disturbed.
    const double fastest_avx = *std::min_element(avx.begin(), avx.end());
    const double fastest_avx512 = *std::min_element(avx512.begin(), avx512.end());
    std::printf("| function | cycles/block | fastest run | avx512 speed-up (median of paired "
                "ratios; fastest runs) |\n| --- | --- | --- | --- |\n");
    std::printf("| avx | %.0f | %.0f | - |\n| avx512 | %.0f | %.0f | %.2fx; %.2fx |\n", median(avx),
                fastest_avx, median(avx512), fastest_avx512, median(ratio),
                fastest_avx / fastest_avx512);
    munmap(p, sizeof(low_memory));
    return 0;
}
