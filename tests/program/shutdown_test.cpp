/*
 * Runs the exit_paths program in one mode per case and judges how the process ended: its status or
 * signal, and what it printed. The cases cover exits from a second thread, nested exits, cleanup,
 * abort and the process id.
 */
#include <signal.h>

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/program.h"

namespace vesk_test {
namespace {

// The time limit turns an exit path that blocks for ever into a failed test.
ProgramResult run_exit_paths(const std::string& mode) {
  return run_program({.path = program_path("exit_paths"), .args = {mode}, .timeout_seconds = 20});
}

// A run that timed out does not count, whatever signal or status it carries, so a hang cannot pass
// as an abort.
bool ended_abnormally(const ProgramResult& r) {
  return !r.timed_out && (r.signal != 0 || (r.exited && r.exit_code != 0));
}

TEST(ProcessExit, FromASecondThreadEndsTheProcessWithItsCode) {
  // When main returns while the other thread's exit is still running, main's
  // own exit must wait for it instead of ending the process with main's 0.
  for (const char* mode : {"thread-exit-while-main-blocks", "thread-exit-then-main-returns"}) {
    ProgramResult r = run_exit_paths(mode);
    ASSERT_TRUE(r.exited) << mode << "\n" << r.describe();
    EXPECT_EQ(r.exit_code, 7) << mode;
    EXPECT_EQ(r.err, "") << mode;
  }
}

TEST(ProcessExit, CalledAgainDuringTheSameThreadsExitAborts) {
  for (const char* mode : {"exit-in-atexit", "exit-in-atexit-after-exit"}) {
    ProgramResult r = run_exit_paths(mode);
    EXPECT_TRUE(ended_abnormally(r)) << mode << "\n" << r.describe();
    // Status 5 is non-zero and would satisfy the check above, so an ordinary exit with it is ruled
    // out separately.
    EXPECT_FALSE(r.exited && r.exit_code == 5) << mode;
    EXPECT_NE(r.err.find("std::process::exit called re-entrantly\n"), std::string::npos) << mode << "\n"
                                                                                         << r.describe();
  }
}

TEST(ProcessExit, CleanupTwiceIsHarmless) {
  ProgramResult r = run_exit_paths("cleanup-twice");
  ASSERT_TRUE(r.exited) << r.describe();
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_EQ(r.out, "after cleanup\n");
  EXPECT_EQ(r.err, "");
}

TEST(ProcessAbort, EndsBySigabrtWithoutOutput) {
  ProgramResult r = run_exit_paths("abort");
  EXPECT_EQ(r.signal, SIGABRT) << r.describe();
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST(ProcessId, IsTheProcessIdOfTheCLibrary) {
  ProgramResult r = run_exit_paths("id");
  ASSERT_TRUE(r.exited && r.exit_code == 0) << r.describe();
  std::istringstream in(r.out);
  // The start values differ, so missing output cannot compare equal. Text that is no number sets
  // id to 0 and leaves pid at -2, which fails both checks.
  long long id = -1, pid = -2;
  in >> id >> pid;
  EXPECT_GT(id, 0) << r.out;
  EXPECT_EQ(id, pid) << r.out;
}

}  // namespace
}  // namespace vesk_test
