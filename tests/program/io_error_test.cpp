// I/O errors through the shared object: what they allocate and free (counted
// by a program that replaces the allocation entry points), a custom error
// whose record cannot be allocated, and the C library's error texts, taken
// from a stand-in for its strerror call.
#include <gtest/gtest.h>
#include <signal.h>

#include "support/program.h"

namespace vesk_test {
namespace {

// Only Custom errors allocate: the object (none when its size is 0), then the
// 12-byte record; dropping frees the object's own memory, the object and the
// record. Formatting an Os error allocates its text and frees it again.
TEST(IoErrorAllocations, OnlyCustomErrorsOwnMemory) {
  ProgramResult r = run_program({.path = program_path("io_error_allocations")});
  ASSERT_TRUE(r.exited) << r.describe();
  ASSERT_EQ(r.exit_code, 0) << r.describe();
  EXPECT_EQ(r.out,
            "predefined: allocs=[] frees=[]\n"
            "os: allocs=[] frees=[]\n"
            "kind: allocs=[] frees=[]\n"
            "text: allocs=[3,12,12] frees=[3,12,12]\n"
            "empty text: allocs=[12,12] frees=[12,12]\n"
            "conversion: allocs=[1,12] frees=[1,12]\n"
            "object: allocs=[4,12] frees=[4,12]\n"
            "object dropped: yes\n"
            "zero-size object: allocs=[12] frees=[12]\n"
            "display os: allocs=[25] frees=[25]\n"
            "debug os: allocs=[25] frees=[25]\n"
            "format predefined: allocs=[] frees=[]\n"
            "format text: allocs=[] frees=[]\n");
}

// The object is dropped and freed before the allocation-error hook runs, and
// the process then aborts.
TEST(IoErrorAllocations, RefusedRecordDropsTheObjectThenAborts) {
  ProgramResult r = run_program({.path = program_path("io_error_allocations"), .args = {"refuse-record"}});
  EXPECT_EQ(r.signal, SIGABRT) << r.describe();
  EXPECT_EQ(r.out, "hook: 12 bytes; object dropped: yes; frees: 4\n");
}

// The text is cut at the first zero byte of a zeroed 128-byte buffer and each
// invalid UTF-8 piece becomes U+FFFD; Debug escapes it as a string.
TEST(OsErrorTexts, LossyTextOfTheCLibrary) {
  ProgramResult r = run_program({.path = program_path("os_error_texts"), .args = {"texts"}});
  ASSERT_TRUE(r.exited) << r.describe();
  ASSERT_EQ(r.exit_code, 0) << r.describe();
  EXPECT_EQ(
      r.out,
      "say \"hi\"\t\xEF\xBF\xBD\xEF\xBF\xBD(! (os error 1000)\n"
      "Os { code: 1000, kind: Uncategorized, message: \"say \\\"hi\\\"\\t\xEF\xBF\xBD\xEF\xBF\xBD(!\" }\n"
      " (os error 1002)\n"
      "Os { code: 1002, kind: Uncategorized, message: \"\" }\n");
}

TEST(OsErrorTexts, FailedCallPanics) {
  ProgramResult r = run_program({.path = program_path("os_error_texts"), .args = {"failure"}});
  EXPECT_TRUE(r.signal != 0 || (r.exited && r.exit_code == 101)) << r.describe();
  EXPECT_EQ(r.err, "panicked at library/std/src/sys/io/error/unix.vk:178:13:\nstrerror_r failure\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace vesk_test
