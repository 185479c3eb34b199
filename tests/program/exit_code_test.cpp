/*
 * Runs the exit_code program once per argument and checks that the number becomes the exit status
 * without any output, cut to its low eight bits: -1 gives 255.
 */
#include <gtest/gtest.h>

#include "support/program.h"

namespace vesk_test {
namespace {

TEST(ExitCode, MainResultBecomesTheExitStatus) {
  const struct {
    const char* arg;
    int status;
  } cases[] = {{"0", 0}, {"3", 3}, {"-1", 255}, {"101", 101}};
  for (const auto& c : cases) {
    ProgramResult r = run_program({.path = program_path("exit_code"), .args = {c.arg}});
    ASSERT_TRUE(r.exited) << r.describe();
    EXPECT_EQ(r.exit_code, c.status) << c.arg;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
}  // namespace vesk_test
