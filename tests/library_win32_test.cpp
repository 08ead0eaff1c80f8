// quillcore.dll on Windows, 32-bit and 64-bit alike: its exports by ordinal.
#include "library_support/loader.h"

#include <gtest/gtest.h>
#include <windows.h>

using namespace testing_support;

namespace {

void* find_ordinal(void* library, WORD ordinal) {
    return reinterpret_cast<void*>(
        GetProcAddress(static_cast<HMODULE>(library), MAKEINTRESOURCEA(ordinal)));
}

} // namespace

TEST(LibraryWin32, OrdinalsGiveTheSameAddressesAsTheNames) {
    loaded_library library(QUILLCORE_PATH);
    ASSERT_NE(library.handle, nullptr) << last_load_error();
    void* get_id_by_name = find_export(library.handle, "get_id");
    void* get_hash_by_name = find_export(library.handle, "get_hash");
    ASSERT_NE(get_id_by_name, nullptr);
    ASSERT_NE(get_hash_by_name, nullptr);
    EXPECT_NE(get_id_by_name, get_hash_by_name);
    EXPECT_EQ(find_ordinal(library.handle, 1), get_id_by_name);
    EXPECT_EQ(find_ordinal(library.handle, 2), get_hash_by_name);
    EXPECT_EQ(find_ordinal(library.handle, 3), nullptr);
}
