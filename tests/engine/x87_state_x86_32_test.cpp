// 32-bit x86 only: the MMX registers are the x87 ones, and a block function
// that leaves them marked in use (MMX code without emms) breaks every
// floating-point calculation of a 32-bit caller after it: its next load
// finds the x87 stack full. After each row's single block and whole message
// the x87 tag word must read all registers empty, as before the call.
#include "support/engine_rows.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Two bits a register, 11 for empty.
constexpr unsigned all_empty = 0xFFFF;

// The tag word, from the environment fnstenv stores (control word at byte 0,
// status word at 4, tag word at 8); fldenv puts back the exception masks that
// fnstenv sets.
unsigned x87_tag_word() {
    unsigned char environment[28];
    __asm__ __volatile__("fnstenv %0\n\tfldenv %0" : "=m"(environment));
    return environment[8] | unsigned(environment[9]) << 8;
}

class X87State : public engine_row_test {};

} // namespace

TEST_P(X87State, AllRegistersEmptyAfterABlockAndAMessage) {
    ASSERT_EQ(x87_tag_word(), all_empty) << "the x87 stack must be empty before the call";

    sha512_context context;
    sha512_init(&context);
    const bytes block = pattern251(128);
    row_transform(row, &context, block.data());
    EXPECT_EQ(x87_tag_word(), all_empty) << "after one block";

    const bytes message = pattern251(1000);
    row_digest(row, message);
    EXPECT_EQ(x87_tag_word(), all_empty) << "after a whole message";
}

INSTANTIATE_TEST_SUITE_P(Each, X87State, testing::Range<std::size_t>(0, engine_row_count()),
                         engine_row_name);
