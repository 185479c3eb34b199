// The fault-injection library itself (support/fault): raw system calls,
// given results, and a rule that does not parse.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include "support/fault/faults.h"

namespace vesk_test {
namespace {

TEST(FaultKit, RawSystemCallsCountAsTheirNamedCall) {
  // Four rules: the first copy_file_range fails with EXDEV, the second returns 0, getrandom is cut
  // to 4 bytes, and the raw getppid call is matched by number with no result given.
  FaultRun run = run_with_faults({.path = program_path("fault_kit")},
                                 "copy_file_range:nth=1:errno=EXDEV;copy_file_range:nth=2:ret=0;"
                                 "getrandom:short=4;syscall:nr=" +
                                     std::to_string(SYS_getppid));
  ASSERT_TRUE(run.program.exited) << run.program.describe();
  EXPECT_EQ(run.program.out,
            "raw copy_file_range -1 EXDEV\n"
            "copy_file_range 0 \n"
            "getrandom 4 \n"
            "getppid 1 \n");
  std::vector<FaultCall> copies = run.of("copy_file_range");
  ASSERT_EQ(copies.size(), 2u) << run.log;
  // The first call came through syscall() and the second through the named function, yet both are
  // in one list and one count. That is why nth=2 meets the second call.
  EXPECT_TRUE(copies[0].via_syscall());
  EXPECT_FALSE(copies[1].via_syscall());
  for (const FaultCall& c : copies) {
    EXPECT_EQ(c.num("in"), 5);
    EXPECT_EQ(c.num("out"), 6);
    EXPECT_EQ(c.num("count"), 100);
    EXPECT_TRUE(c.injected());
  }
  EXPECT_EQ(copies[0].fields.at("errno"), "EXDEV");
  std::vector<FaultCall> random = run.of("getrandom");
  ASSERT_EQ(random.size(), 1u) << run.log;
  // The log keeps the 8 bytes asked for beside the 4 returned.
  EXPECT_EQ(random[0].num("count"), 8);
  EXPECT_EQ(random[0].num("result"), 4);
  std::vector<FaultCall> other = run.of("syscall");
  // A raw call matched by its number is logged under "syscall". Its rule sets neither a result nor
  // an error, so it is not marked as injected.
  ASSERT_EQ(other.size(), 1u) << run.log;
  EXPECT_EQ(other[0].num("nr"), SYS_getppid);
  EXPECT_FALSE(other[0].injected());
}

TEST(FaultKit, ARuleThatDoesNotParseStopsTheProgram) {
  // The first rule is well formed and the second is not, as nth needs a number; the message must
  // quote the second.
  FaultRun run = run_with_faults({.path = program_path("fault_kit")}, "read:fd=3;write:nth=zero");
  EXPECT_EQ(run.program.signal, SIGABRT) << run.program.describe();
  EXPECT_NE(run.program.err.find("vesk fault: cannot read the rule write:nth=zero"), std::string::npos)
      << run.program.err;
}

}  // namespace
}  // namespace vesk_test
