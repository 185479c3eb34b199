/*
 * Runs a program that reports its own counts of futex calls, locked instructions and pauses around
 * locks, a reader-writer lock and a condition variable, and compares the whole report at once.
 */
#include <gtest/gtest.h>

#include "support/program.h"

namespace vesk_test {
namespace {

// The system calls behind the locks, counted by a replaced syscall().
TEST(FutexCalls, OnlyWhenThreadsWait) {
  ProgramResult r = run_program({.path = program_path("futex_calls")});
  ASSERT_TRUE(r.exited) << r.describe();
  EXPECT_EQ(r.exit_code, 0) << r.describe();
  // Every line is exact, so one extra wake fails the test. The lock word reads 1 while held
  // without waiters, and the sleeper waits on 2.
  EXPECT_EQ(
      r.out,
      "one thread: single-threaded=1 locked instructions=0 futex calls=0 word while locked=1, then 0\n"
      "locked with one thread, contended after a spawn: waiter slept=1, unlock wakes=1, waiter got it=1\n"
      "uncontended: waits=0 wakes=0\n"
      "contended unlock: wakes=1\n"
      "spin before the first sleep: pauses=100, then waits for 2 on a word of 2\n"
      "rwlock readers leave: wakes=0,1 on_writer_counter=1\n"
      "condvar notify: wakes=2\n"
      "with threads: single-threaded=0 locked instructions=2 futex calls=0 word while locked=1, then 0\n"
      "malformed=0\n");
}

}  // namespace
}  // namespace vesk_test
