// A C++ caller linked against quillcore the ordinary way: through the import
// library on Windows (the loader then finds quillcore.dll by name at start-up),
// through the shared object's own link elsewhere.
#include "quillcore.h"

#include "support/id_text.h"
#include "support/temp_dir.h"
#include "support/vectors.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace testing_support;

TEST(LibraryLinkedCaller, CallsBothFunctionsDirectly) {
    temp_dir dir;
    const std::vector<chain_case> cases = read_chain_cases();
    ASSERT_FALSE(cases.empty());
    for (const chain_case& c : cases) {
        if (c.message.size() > 1000) continue;
        const std::string path = dir.write(c.name, c.message);
        char text[129];
        EXPECT_NE(get_hash(path.c_str(), text), 0) << c.name;
        EXPECT_EQ(std::string(text), c.fingerprint) << c.name;

        char first[37], second[37];
        get_id(c.message.data(), static_cast<std::uint32_t>(c.message.size()), first, second);
        EXPECT_EQ(std::string(first), documented_id_text(c.d11_first32_hex.substr(0, 32)))
            << c.name;
        EXPECT_EQ(std::string(second), documented_id_text(c.d11_first32_hex.substr(32))) << c.name;
    }
    char text[129];
    EXPECT_EQ(get_hash(dir.file("missing").c_str(), text), 0);
    EXPECT_EQ(text[0], '\0');
}
