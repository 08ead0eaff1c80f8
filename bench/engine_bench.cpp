// Engine throughput beside OpenSSL's SHA-512, for messages of 64 B, 1 KiB,
// 16 KiB and 1 MiB: "openssl", "engine" (the engine's calls, through the
// chosen block function) and "block:NAME" for each block function this
// processor runs, in the table's order (the same calls with that function).
// scripts/bench.sh turns the JSON output into a table of ratios.
#include "sha512_private.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::size_t message_sizes[] = {64, 1024, 16384, 1 << 20};

std::vector<unsigned char> message_of(std::size_t size) {
    std::vector<unsigned char> message(size);
    for (std::size_t i = 0; i < size; ++i)
        message[i] = static_cast<unsigned char>(i * 131 + 7);
    return message;
}

void run_openssl(benchmark::State& state, std::size_t size) {
    const std::vector<unsigned char> message = message_of(size);
    // Fetched once, as a program hashing many messages would.
    EVP_MD* md = EVP_MD_fetch(nullptr, "SHA512", nullptr);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char digest[64];
    for (auto _ : state) {
        EVP_DigestInit_ex(context, md, nullptr);
        EVP_DigestUpdate(context, message.data(), message.size());
        EVP_DigestFinal_ex(context, digest, nullptr);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(context);
    EVP_MD_free(md);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}

void run_engine(benchmark::State& state, std::size_t size) {
    const std::vector<unsigned char> message = message_of(size);
    unsigned char digest[64];
    for (auto _ : state) {
        sha512_context context;
        sha512_init(&context);
        sha512_update(&context, message.data(), static_cast<std::uint32_t>(size));
        sha512_final(digest, &context);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}

void run_block_function(benchmark::State& state, const sha512_block_entry* entry,
                        std::size_t size) {
    const std::vector<unsigned char> message = message_of(size);
    unsigned char digest[64];
    for (auto _ : state) {
        sha512_context context;
        sha512_init(&context);
        sha512_update_with(&context, message.data(), static_cast<std::uint32_t>(size), *entry);
        sha512_final_with(digest, &context, *entry);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}

void register_all() {
    for (std::size_t size : message_sizes) {
        const std::string tail = std::string("/").append(std::to_string(size));
        benchmark::RegisterBenchmark(std::string("openssl").append(tail).c_str(), run_openssl,
                                     size);
        benchmark::RegisterBenchmark(std::string("engine").append(tail).c_str(), run_engine, size);
        for (std::size_t i = 0; i < sha512_block_table_length; ++i) {
            const sha512_block_entry& entry = sha512_block_table[i];
            if (!entry.usable()) continue;
            const std::string name = std::string("block:").append(entry.name).append(tail);
            benchmark::RegisterBenchmark(name.c_str(), run_block_function, &entry, size);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    register_all();
    benchmark::AddCustomContext("chosen_block_function", sha512_chosen_entry().name);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
