// Files held open by another process: what the fingerprint's open may share.
#include "file_fingerprint.h"
#include "support/digest.h"
#include "support/file_holder_win32.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>

using namespace testing_support;

namespace {

// file_holder.exe sits beside this test program.
std::string holder_program() {
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string dir(self, n);
    return dir.substr(0, dir.find_last_of("\\/") + 1).append("file_holder.exe");
}

// The fingerprint by the narrow name or by its UTF-16 form: both opens must
// share alike.
std::string fingerprint_text(const std::string& path, bool utf16, bool& ok) {
    char text[200];
    std::memset(text, 0x5A, sizeof text);
    const std::wstring wide = std::filesystem::path(path).wstring();
    ok = (utf16 ? compute_file_fingerprint(wide.c_str(), text)
                : compute_file_fingerprint(path.c_str(), text)) == text + 128;
    if (!ok) {
        for (int i = 0; i < 64; ++i)
            if (text[i] != 0) return "first 64 bytes not zero";
        if (text[64] != 0x5A) return "byte 64 written";
        return "";
    }
    return text;
}

// The system error a progress hook is told when the file does not open by
// its UTF-16 name.
unsigned long failure_of(const std::string& path) {
    struct told {
        int failures = 0;
        unsigned long error = 0;
    } t;
    const read_progress hook{&t, [](void*, std::uint64_t) {},
                             [](void*, std::uint64_t) { return true; },
                             [](void* context, read_failure why, unsigned long error) {
                                 told& t = *static_cast<told*>(context);
                                 t.failures += why == read_failure::not_opened ? 1 : 100;
                                 t.error = error;
                             }};
    char text[129];
    const std::wstring wide = std::filesystem::path(path).wstring();
    if (compute_file_fingerprint_reporting(wide.c_str(), text, &hook) || t.failures != 1) return 0;
    return t.error;
}

} // namespace

TEST(SharingWin32, HeldWithoutReadSharingOrWithDeleteAccessIsUnreadable) {
    // Our open shares reading and writing but not deleting, so a handle that
    // shares no reading, or one with delete access, keeps it out. Once the
    // holder lets go, the file reads again.
    for (const char* mode : {"exclusive", "delete"}) {
        temp_dir dir;
        const std::string path = dir.write("held", pattern251(1000));
        holder h = start_holder(holder_program(), mode, path);
        ASSERT_TRUE(h.ready) << mode << ": " << h.why;
        for (bool utf16 : {false, true}) {
            bool ok = true;
            EXPECT_EQ(fingerprint_text(path, utf16, ok), "") << mode << " utf16 " << utf16;
            EXPECT_FALSE(ok) << mode << " utf16 " << utf16;
        }
        // The reason is the system's own, for a window to say.
        EXPECT_EQ(failure_of(path), ERROR_SHARING_VIOLATION) << mode;
        stop_holder(h);
        for (bool utf16 : {false, true}) {
            bool ok = false;
            EXPECT_EQ(fingerprint_text(path, utf16, ok), to_hex(iterate(pattern251(1000), 12)))
                << mode << " utf16 " << utf16;
        }
    }
}

TEST(SharingWin32, HeldByAWriterThatSharesIsReadAsItStands) {
    temp_dir dir;
    const std::string path = dir.write("written", pattern251(1000));
    holder h = start_holder(holder_program(), "writer", path);
    ASSERT_TRUE(h.ready) << h.why;
    bytes expected = pattern251(1000);
    for (char c : std::string("more"))
        expected.push_back(static_cast<unsigned char>(c));
    for (bool utf16 : {false, true}) {
        bool ok = false;
        EXPECT_EQ(fingerprint_text(path, utf16, ok), to_hex(iterate(expected, 12))) << utf16;
        EXPECT_TRUE(ok) << utf16;
    }
    stop_holder(h);
}
