#include <gtest/gtest.h>

#include "support/program.h"

namespace vesk_test {
namespace {

// A host that loads and unloads the library: a thread that took its handle
// through the library outlives the unload and exits cleanly, and repeated
// cycles do not use up the C library's thread-local keys.
TEST(DlopenCycles, LibraryOutlivesUnloadWithALiveThread) {
  for (const char* cycles : {"1", "2000"}) {
    ProgramResult r = run_program({.path = program_path("dlopen_cycles"), .args = {cycles}});
    EXPECT_TRUE(r.exited) << cycles << ": " << r.describe();
    EXPECT_EQ(r.exit_code, 0) << cycles << ": " << r.describe();
    EXPECT_EQ(r.out, std::string("cycles=") + cycles + ", thread exited\n") << cycles;
    EXPECT_EQ(r.err, "") << cycles;
  }
}

}  // namespace
}  // namespace vesk_test
