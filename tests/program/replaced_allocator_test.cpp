#include <gtest/gtest.h>

#include "support/program.h"

namespace vesk_test {
namespace {

// The allocation entry points stay replaceable: a program's definitions serve
// the library's own allocations.
TEST(ReplacedAllocator, ServesTheLibrarysAllocations) {
  ProgramResult r = run_program({.path = program_path("replaced_allocator")});
  ASSERT_TRUE(r.exited) << r.describe();
  EXPECT_EQ(r.exit_code, 0) << r.describe();
  EXPECT_EQ(r.out, "allocations=1 releases=1\n");
}

}  // namespace
}  // namespace vesk_test
