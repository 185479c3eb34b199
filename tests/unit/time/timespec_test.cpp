// Timespec: both clock entry points agree, a failing clock read panics with
// the unwrap text and the operating system's error, and differences report
// which side was later.
#include <gtest/gtest.h>

#include <time.h>

#include "std/src/sys/pal/unix/time.h"
#include "time_support.h"

namespace vesk_test {
namespace {

using vesk::core::time::Duration;
using vesk::std::sys::pal::unix::time::Timespec;

// Reads the real clocks through both entry points, then checks subtraction on fixed values and the
// panics of a failed read. For each clock, a reading from the old entry point is bracketed by two
// from the new one, so agreement is judged by order rather than by equal values.
TEST(Timespec, OldEntryPointAgreesWithTheNewOne) {
  ASSERT_NE(&__clock_gettime64, nullptr);  // this C library has it
  for (clockid_t clock : {CLOCK_MONOTONIC, CLOCK_REALTIME}) {
    Timespec first = Timespec::now(clock);
    Timespec::Raw64 old{};
    ASSERT_EQ(Timespec::clock_gettime32(clock, &old), 0);
    Timespec last = Timespec::now(clock);
    // The narrowing loses nothing, as a successful read yields nanoseconds below 1000000000.
    Timespec middle{old.tv_sec, static_cast<uint32_t>(old.tv_nsec)};
    EXPECT_LE(first, middle);
    EXPECT_LE(middle, last);
  }
  Timespec::Raw64 untouched{7, 8, 0};
  // An invalid clock id must return -1 and leave the output as it was.
  EXPECT_EQ(Timespec::clock_gettime32(-12345, &untouched), -1);
  EXPECT_EQ(untouched.tv_sec, 7);
}

TEST(Timespec, SubTimespecSaysWhichSideIsLater) {
  // In the first row 10 ns is less than 20 ns, so a second is borrowed: 1 s and 1000000010 - 20 =
  // 999999990 ns. From the minimum to zero is 2^63 seconds, one more than a signed count can hold.
  const struct {
    Timespec a, b;
    bool ok;
    DurationParts d;
  } cases[] = {
      {{5, 10}, {3, 20}, true, DurationParts(1, 999999990)},
      {{3, 20}, {5, 10}, false, DurationParts(1, 999999990)},
      {{-1, 0}, {-1, 0}, true, DurationParts(0, 0)},
      {Timespec::max(), Timespec::min(), true, DurationParts(kU64Max, 999999999)},
      {Timespec::min(), Timespec::max(), false, DurationParts(kU64Max, 999999999)},
      {Timespec::zero(), Timespec::min(), true, DurationParts(uint64_t{1} << 63, 0)},
  };
  for (const auto& c : cases) {
    auto r = c.a.sub_timespec(c.b);
    ASSERT_EQ(r.is_ok(), c.ok) << c.a.tv_sec << " - " << c.b.tv_sec;
    // The error is the bare Duration here, without the wrapper and its duration() that SystemTime
    // uses.
    EXPECT_EQ(parts(r.is_ok() ? r.value() : r.error()), c.d) << c.a.tv_sec << " - " << c.b.tv_sec;
  }
}

using TimespecDeathTest = testing::Test;

TEST_F(TimespecDeathTest, FailedReadPanicsWithTheOsError) {
  // Parentheses and braces are escaped because the text is a regular expression. Code 22 is
  // EINVAL, the system's answer to an unknown clock id.
  EXPECT_DEATH((void)Timespec::now(-12345),
               "panicked at library/std/src/sys/pal/unix/time\\.vk:150:54:\n"
               "called `Result::unwrap\\(\\)` on an `Err` value: "
               "Os \\{ code: 22, kind: InvalidInput, message: \"Invalid argument\" \\}\n");
  // An argument of 0 yields the invalid timestamp error, with no operating system code in the
  // text.
  EXPECT_DEATH(Timespec::clock_read_failed(0),
               "called `Result::unwrap\\(\\)` on an `Err` value: "
               "Error \\{ kind: InvalidData, message: \"invalid timestamp\" \\}\n");
}

}  // namespace
}  // namespace vesk_test
