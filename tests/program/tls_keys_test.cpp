#include <gtest/gtest.h>
#include <signal.h>

#include "support/program.h"

namespace vesk_test {
namespace {

// Key 0 means "no key yet": a first key 0 is replaced by a second key and
// deleted; a second key 0 as well is a runtime abort.
TEST(TlsKeys, KeyZeroIsNeverKept) {
  ProgramResult r = run_program({.path = program_path("tls_keys"), .args = {"one-zero-key"}});
  ASSERT_TRUE(r.exited) << r.describe();
  EXPECT_EQ(r.exit_code, 0) << r.describe();
  EXPECT_EQ(r.out, "created=2 deleted key 0=1 deleted others=0 set on the second key=1\n");
}

TEST(TlsKeys, TwoZeroKeysAbort) {
  ProgramResult r = run_program({.path = program_path("tls_keys"), .args = {"two-zero-keys"}});
  EXPECT_EQ(r.signal, SIGABRT) << r.describe();
  EXPECT_EQ(r.err, "fatal runtime error: assertion failed: key as usize != KEY_SENTVAL, aborting\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace vesk_test
