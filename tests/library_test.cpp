// quillcore as a calling program sees it: loaded at run time, its exports found
// by name, and both functions checked against the shared cases and against
// chains computed here, also from many threads at once.
#include "quillcore.h"

#include "file_fingerprint.h"
#include "library_support/loader.h"
#include "support/digest.h"
#include "support/temp_dir.h"
#include "support/vectors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

// The id alphabet as documented for callers; it must never change.
constexpr char documented_id_alphabet[] = "4F0A92C7E15B3D86";

using get_hash_function = decltype(&get_hash);
using get_id_function = decltype(&get_id);

struct quillcore_exports {
    get_hash_function get_hash;
    get_id_function get_id;
};

// The library loaded once by its full path, for the whole test program.
const quillcore_exports& quillcore() {
    static const quillcore_exports exports = [] {
        void* library = load_library(QUILLCORE_PATH);
        if (!library) {
            ADD_FAILURE() << "cannot load " << QUILLCORE_PATH << ": " << last_load_error();
            return quillcore_exports{nullptr, nullptr};
        }
        return quillcore_exports{
            reinterpret_cast<get_hash_function>(find_export(library, "get_hash")),
            reinterpret_cast<get_id_function>(find_export(library, "get_id"))};
    }();
    return exports;
}

// Fails the test at once when the library or an export is missing.
#define REQUIRE_QUILLCORE()                                                                        \
    ASSERT_NE(quillcore().get_hash, nullptr);                                                      \
    ASSERT_NE(quillcore().get_id, nullptr)

// What get_hash returns on success: the NUL's address where it fits.
std::int32_t expected_success_value(const char* text) {
    if (sizeof(void*) <= sizeof(std::int32_t))
        return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(text + 128));
    return 1;
}

// 16 digest bytes given as 32 hex digits, written as an id text with the
// documented alphabet.
std::string id_text(const std::string& hex32) {
    return id_text_from_hex(hex32, documented_id_alphabet);
}

struct id_pair {
    std::string first, second;
};

id_pair expected_pair_from_link(const bytes& digest) {
    const std::string hex = to_hex(digest);
    return {id_text(hex.substr(0, 32)), id_text(hex.substr(32, 32))};
}

id_pair get_id_of(const void* data, std::uint32_t length) {
    char first[37], second[37];
    quillcore().get_id(data, length, first, second);
    return {std::string(first, 37), std::string(second, 37)};
}

void expect_id_shape(const std::string& text) {
    ASSERT_EQ(text.size(), 37u);
    EXPECT_EQ(text[36], '\0');
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(text[i], '-') << i;
        else
            EXPECT_NE(std::strchr(documented_id_alphabet, text[i]), nullptr)
                << i << " '" << text[i] << "'";
    }
}

constexpr unsigned char guard = 0x5A;

} // namespace

TEST(LibraryLoading, ExportsThePlainNamesOnly) {
    loaded_library library(QUILLCORE_PATH);
    ASSERT_NE(library.handle, nullptr) << last_load_error();
    EXPECT_NE(find_export(library.handle, "get_hash"), nullptr);
    EXPECT_NE(find_export(library.handle, "get_id"), nullptr);
    for (const char* decorated : {"get_hash@8", "_get_hash", "_get_hash@8", "get_id@16", "_get_id",
                                  "_get_id@16", "GET_HASH", "compute_file_fingerprint",
                                  "derive_id_pair", "file_is_readable", "sha512_init"})
        EXPECT_EQ(find_export(library.handle, decorated), nullptr) << decorated;
}

TEST(LibraryLoading, LoadsByFileNameAsTheSameModule) {
    // Found by the loader's own search (next to the program, or its run path).
    loaded_library by_name(library_file_name);
    ASSERT_NE(by_name.handle, nullptr) << last_load_error();
    REQUIRE_QUILLCORE();
    EXPECT_EQ(find_export(by_name.handle, "get_hash"),
              reinterpret_cast<void*>(quillcore().get_hash));
    EXPECT_EQ(find_export(by_name.handle, "get_id"), reinterpret_cast<void*>(quillcore().get_id));
}

TEST(LibraryGetHash, SharedCasesThroughFiles) {
    REQUIRE_QUILLCORE();
    temp_dir dir;
    const std::vector<chain_case> cases = read_chain_cases();
    ASSERT_EQ(cases.size(), 17u);
    for (const chain_case& c : cases) {
        const std::string path = dir.write(c.name, c.message);
        char text[129 + 8];
        std::memset(text, guard, sizeof text);
        const std::int32_t result = quillcore().get_hash(path.c_str(), text);
        EXPECT_NE(result, 0) << c.name;
        EXPECT_EQ(result, expected_success_value(text)) << c.name;
        EXPECT_EQ(std::string(text), c.fingerprint) << c.name;
        for (std::size_t i = 129; i < sizeof text; ++i)
            EXPECT_EQ(static_cast<unsigned char>(text[i]), guard) << c.name << " byte " << i;

        char in_process[129];
        ASSERT_NE(compute_file_fingerprint(path.c_str(), in_process), nullptr) << c.name;
        EXPECT_EQ(std::string(text), std::string(in_process)) << c.name;
    }
}

TEST(LibraryGetHash, UnopenablePathsGiveZeroAndAnEmptyText) {
    REQUIRE_QUILLCORE();
    temp_dir dir;
    dir.write("present", {'x'});
    const std::string cases[] = {
        dir.file("missing"),
        dir.path.string(),                     // a directory
        dir.file("missing-folder/present"),    // a missing folder on the way
        dir.file("present") + "/below-a-file", // a file used as a folder
        "",
    };
    for (const std::string& path : cases) {
        char text[129];
        std::memset(text, guard, sizeof text);
        EXPECT_EQ(quillcore().get_hash(path.c_str(), text), 0) << path;
        EXPECT_EQ(text[0], '\0') << path;
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(text[i], '\0') << path << " byte " << i;
        for (int i = 64; i < 129; ++i)
            EXPECT_EQ(static_cast<unsigned char>(text[i]), guard) << path << " byte " << i;
    }
}

TEST(LibraryGetId, SharedCasesComeFromTheEleventhLink) {
    REQUIRE_QUILLCORE();
    const std::vector<chain_case> cases = read_chain_cases();
    ASSERT_EQ(cases.size(), 17u);
    for (const chain_case& c : cases) {
        char first[37 + 4], second[37 + 4];
        std::memset(first, guard, sizeof first);
        std::memset(second, guard, sizeof second);
        quillcore().get_id(c.message.data(), static_cast<std::uint32_t>(c.message.size()), first,
                           second);
        const std::string a(first, 37), b(second, 37);
        expect_id_shape(a);
        expect_id_shape(b);
        EXPECT_EQ(a.c_str(), id_text(c.d11_first32_hex.substr(0, 32))) << c.name;
        EXPECT_EQ(b.c_str(), id_text(c.d11_first32_hex.substr(32, 32))) << c.name;
        EXPECT_NE(a, b) << c.name;
        for (std::size_t i = 37; i < sizeof first; ++i) {
            EXPECT_EQ(static_cast<unsigned char>(first[i]), guard) << c.name;
            EXPECT_EQ(static_cast<unsigned char>(second[i]), guard) << c.name;
        }
    }
}

TEST(LibraryGetId, EleventhLinkNotTheTwelfthOfAChainComputedHere) {
    REQUIRE_QUILLCORE();
    for (std::size_t length : {1u, 64u, 128u, 1000u, 16385u}) {
        const bytes message = pattern251(length);
        const id_pair got = get_id_of(message.data(), static_cast<std::uint32_t>(length));
        const id_pair d11 = expected_pair_from_link(iterate(message, 11));
        const id_pair d12 = expected_pair_from_link(iterate(message, 12));
        EXPECT_EQ(got.first.c_str(), d11.first) << length;
        EXPECT_EQ(got.second.c_str(), d11.second) << length;
        EXPECT_NE(got.first.c_str(), d12.first) << length;
        EXPECT_NE(got.second.c_str(), d12.second) << length;
    }
}

TEST(LibraryGetId, LengthZeroGivesTheFixedPairWhateverTheData) {
    REQUIRE_QUILLCORE();
    const id_pair expected = expected_pair_from_link(iterate({}, 11));
    const id_pair from_null = get_id_of(nullptr, 0);
    EXPECT_EQ(from_null.first.c_str(), expected.first);
    EXPECT_EQ(from_null.second.c_str(), expected.second);
    const unsigned char bytes_not_read[] = {1, 2, 3};
    const id_pair from_bytes = get_id_of(bytes_not_read, 0);
    EXPECT_EQ(from_bytes.first, from_null.first);
    EXPECT_EQ(from_bytes.second, from_null.second);
}

TEST(LibraryGetId, OneChangedByteChangesBothTexts) {
    REQUIRE_QUILLCORE();
    bytes message = pattern251(300);
    const id_pair original = get_id_of(message.data(), 300);
    const id_pair again = get_id_of(message.data(), 300);
    EXPECT_EQ(again.first, original.first);
    EXPECT_EQ(again.second, original.second);
    for (std::size_t at : {0u, 127u, 128u, 299u}) {
        bytes changed = message;
        changed[at] ^= 0x01;
        const id_pair other = get_id_of(changed.data(), 300);
        EXPECT_NE(other.first, original.first) << at;
        EXPECT_NE(other.second, original.second) << at;
    }
    EXPECT_EQ(message, pattern251(300)) << "the caller's bytes are only read";
}

TEST(LibraryThreads, ManyThreadsGetTheRightTextsAndLeakNoStreams) {
    REQUIRE_QUILLCORE();
    temp_dir dir;
    struct file_case {
        std::string path;
        std::string fingerprint; // empty: the file cannot be opened
    };
    std::vector<file_case> files;
    for (std::size_t length : {0u, 3u, 200u, 5000u}) {
        const bytes content = pattern251(length);
        files.push_back(
            {dir.write(std::to_string(length) + ".bin", content), to_hex(iterate(content, 12))});
    }
    files.push_back({dir.file("missing"), ""});
    files.push_back({dir.path.string(), ""});

    // The lowest free stream number before and after: a stream left open by
    // any call would keep its number taken.
    const std::string probe_path = files[1].path;
    auto lowest_free_stream = [&] {
        std::FILE* f = std::fopen(probe_path.c_str(), "rb");
        const int number = f ? fileno(f) : -1;
        if (f) std::fclose(f);
        return number;
    };
    const int stream_before = lowest_free_stream();
    ASSERT_GE(stream_before, 0);

    constexpr int thread_count = 64;
    constexpr int calls_per_thread = 32;
    const id_pair abc_pair = get_id_of("abc", 3);
    std::atomic<int> wrong{0}, calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < calls_per_thread; ++i) {
                // Neighbouring threads share files; each thread walks all of them.
                const file_case& f = files[(t + i) % files.size()];
                char text[129];
                const std::int32_t result = quillcore().get_hash(f.path.c_str(), text);
                if ((result != 0) != !f.fingerprint.empty() || std::string(text) != f.fingerprint)
                    ++wrong;
                if (i % 8 == 0 && get_id_of("abc", 3).first != abc_pair.first) ++wrong;
                ++calls;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(calls.load(), thread_count * calls_per_thread);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(lowest_free_stream(), stream_before);

    char text[129];
    EXPECT_NE(quillcore().get_hash(files[3].path.c_str(), text), 0) << "still succeeds";
    EXPECT_EQ(std::string(text), files[3].fingerprint);
}
