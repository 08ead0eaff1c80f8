// quillcore under load: 64 threads x 1000 get_hash calls over a mix of the
// same file, different files and missing files. Every result must be right,
// and the process must hold exactly what it held before.
#include "quillcore.h"

#include "library_support/loader.h"
#include "support/digest.h"
#include "support/process_resources.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

using get_hash_function = decltype(&get_hash);

// How many more streams the C runtime lets this process open right now.
int openable_streams(const std::string& path) {
    std::vector<std::FILE*> open;
    while (open.size() < 20000) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) break;
        open.push_back(f);
    }
    for (std::FILE* f : open)
        std::fclose(f);
    return static_cast<int>(open.size());
}

} // namespace

TEST(Stress, SixtyFourThreadsTimesAThousandCalls) {
    loaded_library library(QUILLCORE_PATH);
    ASSERT_NE(library.handle, nullptr) << last_load_error();
    const auto get_hash_export =
        reinterpret_cast<get_hash_function>(find_export(library.handle, "get_hash"));
    ASSERT_NE(get_hash_export, nullptr);

    temp_dir dir;
    struct file_case {
        std::string path;
        std::string fingerprint; // empty: cannot be opened
    };
    std::vector<file_case> files;
    for (std::size_t length : {0u, 1u, 127u, 128u, 4096u, 20000u}) {
        const bytes content = pattern251(length);
        files.push_back(
            {dir.write("f" + std::to_string(length), content), to_hex(iterate(content, 12))});
    }
    files.push_back({dir.file("missing-1"), ""});
    files.push_back({dir.file("missing-2"), ""});

    const long handles_before = open_handle_count();
    const int streams_before = openable_streams(files[1].path);
    ASSERT_GT(streams_before, 0);

    constexpr int thread_count = 64;
    constexpr int calls_per_thread = 1000;
    std::atomic<long> wrong{0}, calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < calls_per_thread; ++i) {
                // Even threads hammer one shared file now and then; all walk the mix.
                const file_case& f = files[(t % 2 == 0 && i % 3 == 0) ? 5 : (t + i) % files.size()];
                char text[129];
                const std::int32_t result = get_hash_export(f.path.c_str(), text);
                if ((result != 0) != !f.fingerprint.empty() || std::string(text) != f.fingerprint)
                    ++wrong;
                ++calls;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(calls.load(), long(thread_count) * calls_per_thread);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(open_handle_count(), handles_before);
    EXPECT_EQ(openable_streams(files[1].path), streams_before);
}
