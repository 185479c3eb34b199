#include <gtest/gtest.h>

#include "support/program.h"

namespace vesk_test {
namespace {

// The allocation entry points stay replaceable: a program's definitions serve
// the library's own allocations and the global allocator's boxes and counted
// blocks, but not the system allocator's blocks such as the thread handle.
TEST(ReplacedAllocator, ServesTheLibrarysAllocations) {
  ProgramResult r = run_program({.path = program_path("replaced_allocator")});
  ASSERT_TRUE(r.exited) << r.describe();
  EXPECT_EQ(r.exit_code, 0) << r.describe();
  EXPECT_EQ(r.out,
            "format: allocations=1 releases=1\n"
            "boxes: allocations=2 releases=2\n"
            "counted: allocations=2 releases=2\n"
            "system: allocations=0 releases=0\n");
}

}  // namespace
}  // namespace vesk_test
