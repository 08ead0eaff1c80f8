// The 32-bit XMM block functions' rounds (avx, avx2 and avx512, the same .S
// files) timed natively on this x86-64 processor: assembled as x86-64 code
// that keeps 32-bit addresses (rounds_frame_x86_64.h), over a stack and data
// below 4 GiB. Same instructions as the 32-bit functions but for an
// address-size prefix on each memory operand and the frame's few moves; a
// measurement of the rounds, not of a 32-bit program. Each function the
// processor runs is first checked against the portable function. Prints
// cycles of the time-stamp counter per block (median of interleaved
// repetitions, and the fastest) and the speed-ups over avx.
#include "sha512_avx2_lanes_x86_32.h"
#include "sha512_private.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <x86intrin.h>

// The assembler functions take the lane constants as a fifth argument; avx
// and avx512 leave it alone.
using rounds_function = void (*)(std::uint64_t*, const unsigned char*, unsigned char*,
                                 const std::uint64_t*, const std::uint64_t*);
extern "C" {
void quill_sha512_block_avx(std::uint64_t*, const unsigned char*, unsigned char*,
                            const std::uint64_t*, const std::uint64_t*);
void quill_sha512_block_avx2(std::uint64_t*, const unsigned char*, unsigned char*,
                             const std::uint64_t*, const std::uint64_t*);
void quill_sha512_block_avx512(std::uint64_t*, const unsigned char*, unsigned char*,
                               const std::uint64_t*, const std::uint64_t*);
void quill_call_on_low_stack(rounds_function run, std::uint64_t* state, const unsigned char* block,
                             unsigned char* schedule, const std::uint64_t* k, void* stack,
                             const std::uint64_t* lanes);
}

namespace {

struct low_memory {
    std::uint64_t state[8];
    alignas(16) unsigned char schedule[128];
    alignas(16) unsigned char block[128];
    alignas(16) std::uint64_t k[80];
    alignas(32) std::uint64_t lanes[10][2];
    alignas(16) unsigned char stack[65536];
};

void call(rounds_function run, low_memory* m) {
    quill_call_on_low_stack(run, m->state, m->block, m->schedule, m->k,
                            m->stack + sizeof m->stack - 64, m->lanes[0]);
}

// Runs `blocks` blocks, returning time-stamp counter cycles per block.
double cycles_per_block(rounds_function run, low_memory* m, int blocks) {
    const unsigned long long start = __rdtsc();
    for (int i = 0; i < blocks; ++i)
        call(run, m);
    return double(__rdtsc() - start) / blocks;
}

bool matches_portable(rounds_function run, low_memory* m) {
    sha512_context expected;
    for (int i = 0; i < 8; ++i)
        expected.state[i] = m->state[i] = 0x0123456789abcdefULL * (i + 1);
    expected.bit_count[0] = expected.bit_count[1] = 0;
    std::memcpy(expected.buffer, m->schedule, 128);
    sha512_block_portable(&expected, m->block);
    call(run, m);
    return std::memcmp(expected.state, m->state, 64) == 0 &&
           std::memcmp(expected.buffer, m->schedule, 128) == 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    __builtin_cpu_init();
    struct function {
        const char* name;
        rounds_function run;
        bool usable;
        std::vector<double> cycles;
    };
    std::vector<function> functions;
    for (const function& f :
         {function{"avx", quill_sha512_block_avx, __builtin_cpu_supports("avx") != 0, {}},
          function{"avx2", quill_sha512_block_avx2, __builtin_cpu_supports("avx2") != 0, {}},
          function{"avx512",
                   quill_sha512_block_avx512,
                   __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl"),
                   {}}})
        if (f.usable) functions.push_back(f);
    if (functions.size() < 2) {
        std::printf("this processor has no AVX2: no native timing of the 32-bit rounds\n");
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
    std::memcpy(m->lanes, sha512_avx2_lanes_x86_32, sizeof m->lanes);
    for (int i = 0; i < 128; ++i)
        m->block[i] = static_cast<unsigned char>(i * 131 + 7);
    for (const function& f : functions)
        if (!matches_portable(f.run, m)) {
            std::printf("%s: rounds differ from the portable function's\n", f.name);
            return 1;
        }

    constexpr int repetitions = 15, blocks = 20000;
    std::vector<double> ratio[3];
    for (int r = 0; r < repetitions; ++r) {
        // Each repetition starts with the next function, so none always runs
        // first.
        for (std::size_t i = 0; i < functions.size(); ++i) {
            function& f = functions[(r + i) % functions.size()];
            f.cycles.push_back(cycles_per_block(f.run, m, blocks));
        }
        for (std::size_t i = 1; i < functions.size(); ++i)
            ratio[i].push_back(functions[0].cycles.back() / functions[i].cycles.back());
    }
    std::printf("\n32-bit XMM rounds timed natively (x86-64 code with 32-bit addresses; "
                "time-stamp counter cycles per block, median of %d interleaved runs of %d "
                "blocks)\n",
                repetitions, blocks);
    // The fastest run too: on a shared machine it is the least disturbed.
    std::printf("| function | cycles/block | fastest run | speed-up over avx (median of paired "
                "ratios; fastest runs) |\n| --- | --- | --- | --- |\n");
    const double fastest_avx =
        *std::min_element(functions[0].cycles.begin(), functions[0].cycles.end());
    for (std::size_t i = 0; i < functions.size(); ++i) {
        const function& f = functions[i];
        const double fastest = *std::min_element(f.cycles.begin(), f.cycles.end());
        std::printf("| %s | %.0f | %.0f | ", f.name, median(f.cycles), fastest);
        if (i == 0)
            std::printf("- |\n");
        else
            std::printf("%.2fx; %.2fx |\n", median(ratio[i]), fastest_avx / fastest);
    }
    munmap(p, sizeof(low_memory));
    return 0;
}
