// The allocations of text conversions, counted by a program that replaces the
// allocation entry points.
#include <gtest/gtest.h>

#include "support/program.h"

namespace vesk_test {
namespace {

// Valid input costs nothing; invalid input one block of the input's length
// unless replacing single bytes lengthens the text; strict UTF-16 allocates
// one unit's worth per unit and frees it at the first error.
TEST(LossyAllocations, OneBlockOfTheInputsLengthOrNone) {
  ProgramResult r = run_program({.path = program_path("lossy_allocations")});
  ASSERT_TRUE(r.exited) << r.describe();
  ASSERT_EQ(r.exit_code, 0) << r.describe();
  EXPECT_EQ(r.out,
            "lossy empty: allocs=[] reallocs=0 frees=[]\n"
            "lossy ascii: allocs=[] reallocs=0 frees=[]\n"
            "lossy multibyte: allocs=[] reallocs=0 frees=[]\n"
            "lossy truncated: allocs=[13] reallocs=0 frees=[]\n"
            "lossy two pieces: allocs=[8] reallocs=0 frees=[]\n"
            "lossy growing: allocs=[3] reallocs=1 frees=[]\n"
            "lossy owned valid: allocs=[] reallocs=0 frees=[]\n"
            "lossy owned invalid: allocs=[6] reallocs=0 frees=[6]\n"
            "into lossy: allocs=[11] reallocs=0 frees=[]\n"
            "utf16 valid: allocs=[3] reallocs=1 frees=[]\n"
            "utf16 lone surrogate: allocs=[3] reallocs=0 frees=[3]\n");
}

}  // namespace
}  // namespace vesk_test
