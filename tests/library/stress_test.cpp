// quillcore under load: 64 threads x 1000 get_hash calls over a mix of the
// same file, different files and missing files, with get_id calls between
// them. Every result must be right, the process must hold exactly what it
// held before, and the library must still work afterwards.
#include "quillcore.h"

#include "library/loader.h"
#include "support/digest.h"
#include "support/process_resources.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

using get_hash_function = decltype(&get_hash);
using get_id_function = decltype(&get_id);

std::string first_id_of(get_id_function get_id_export, const char* text) {
    char first[37], second[37];
    get_id_export(text, static_cast<std::uint32_t>(std::strlen(text)), first, second);
    return first;
}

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
    const auto get_id_export =
        reinterpret_cast<get_id_function>(find_export(library.handle, "get_id"));
    ASSERT_NE(get_hash_export, nullptr);
    ASSERT_NE(get_id_export, nullptr);
    const std::string abc_first_id = first_id_of(get_id_export, "abc");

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
                if (i % 8 == 0 && first_id_of(get_id_export, "abc") != abc_first_id) ++wrong;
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

    char text[129];
    EXPECT_NE(get_hash_export(files[4].path.c_str(), text), 0) << "still succeeds";
    EXPECT_EQ(std::string(text), files[4].fingerprint);
}
