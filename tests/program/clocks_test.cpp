// The clocks through the shared object: everything a program uses links
// against its exports, and the overflow panics report from the library.
#include <gtest/gtest.h>

#include "support/program.h"

namespace vesk_test {
namespace {

TEST(Clocks, WorkThroughTheSharedObject) {
  ProgramResult r = run_program({.path = program_path("clocks"), .args = {"texts"}});
  ASSERT_TRUE(r.exited) << r.describe();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "1.75s\n"
            "cannot convert float seconds to Duration: value is negative\n"
            "TryFromFloatSecsError { kind: OverflowOrNan }\n"
            "true second time provided was later than self\n"
            "SystemTime { tv_sec: -1, tv_nsec: 999999999 }\n"
            "0ns 60s\n"
            "true\n");
}

TEST(Clocks, OverflowPanicsReportFromTheLibrary) {
  const struct {
    const char* mode;
    const char* report;
  } cases[] = {
      {"instant-overflow",
       "panicked at library/std/src/time.vk:421:14:\noverflow when adding duration to instant\n"},
      {"duration-overflow",
       "panicked at library/core/src/time.vk:1140:31:\noverflow when adding durations\n"},
  };
  for (const auto& c : cases) {
    ProgramResult r = run_program({.path = program_path("clocks"), .args = {c.mode}});
    // A failure either way: the abort of a panic that cannot unwind yet, or
    // the panic exit status.
    EXPECT_TRUE(r.signal != 0 || (r.exited && r.exit_code == 101)) << c.mode << "\n" << r.describe();
    EXPECT_NE(r.err.find(c.report), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace vesk_test
