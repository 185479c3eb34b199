/*
 * Runs one helper program in a mode given by its argument and compares its text exactly. The
 * normal run must exit with 0 and print the identity of both threads; each broken mode must die by
 * SIGABRT with just the fatal message on standard error.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include "support/program.h"

namespace vesk_test {
namespace {

// Line order matters: the main thread's name is expected while "handle made=0" still holds, before
// the handle is printed.
TEST(ThreadIdentity, MainAndSecondThread) {
  ProgramResult r = run_program({.path = program_path("thread_identity"), .args = {"report"}});
  ASSERT_TRUE(r.exited) << r.describe();
  EXPECT_EQ(r.exit_code, 0) << r.describe();
  EXPECT_EQ(r.out,
            "main id=1\n"
            "main name before a handle=main\n"
            "handle made=0\n"
            "main handle=Thread { id: ThreadId(1), name: Some(\"main\"), .. }\n"
            "main os name=main\n"
            "second name=<none>\n"
            "second handle=Thread { id: ThreadId(2), name: None, .. }\n");
}

// Broken invariants of the current-thread slot end the process with the
// fatal runtime error.
TEST(ThreadIdentity, RuntimeAborts) {
  struct Case {
    const char* mode;
    const char* message;
  };
  // Both install modes expect the same message, so a second install is refused whether or not the
  // id differs.
  const Case cases[] = {
      {"reentrant",
       "init_current() was re-entrant, which indicates a bug in the Vesk threading implementation"},
      {"install-twice", "current thread handle already set during thread spawn"},
      {"install-other-id", "current thread handle already set during thread spawn"},
      {"out-of-keys", "out of TLS keys"},
  };
  for (const Case& c : cases) {
    ProgramResult r = run_program({.path = program_path("thread_identity"), .args = {c.mode}});
    EXPECT_EQ(r.signal, SIGABRT) << c.mode << ": " << r.describe();
    EXPECT_EQ(r.err, std::string("fatal runtime error: ") + c.message + ", aborting\n") << c.mode;
    EXPECT_EQ(r.out, "") << c.mode;
  }
}

}  // namespace
}  // namespace vesk_test
