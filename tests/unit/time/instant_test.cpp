// Instant: readings of the monotonic clock, differences that saturate at
// zero, checked arithmetic at the ends of the range, carries and borrows of
// the nanoseconds, and the panics of the operators.
#include <gtest/gtest.h>

#include <time.h>

#include <optional>

#include "std/src/time/instant.h"
#include "time_support.h"

namespace vesk_test {
namespace {

using vesk::core::time::Duration;
using vesk::std::sys::pal::unix::time::Timespec;
using vesk::std::time::Instant;

// Seconds may be negative, but nanoseconds always count forward from them: at(-2, 999999999) is 1
// ns before at(-1, 0).
Instant at(int64_t secs, uint32_t nanos) {
  return Instant(vesk::std::sys::time::unix::Instant{Timespec{secs, nanos}});
}
// The qualified name reaches the overloads of the enclosing namespace, which the ones declared
// here would otherwise hide.
TimespecParts parts(const Instant& i) { return vesk_test::parts(i.as_inner().t); }
// Maps an empty Option to nullopt, so checked results compare directly with the optional columns
// of the tables.
std::optional<TimespecParts> parts(const vesk::Option<Instant>& i) {
  if (i.is_none()) return std::nullopt;
  return parts(i.value());
}
using vesk_test::parts;

TEST(Instant, NeverGoesBackwards) {
  Instant previous = Instant::now();
  for (int i = 0; i < 100000; ++i) {
    Instant next = Instant::now();
    // Equal readings are allowed, since two calls may fall on the same clock value.
    ASSERT_LE(previous, next);
    // Nanoseconds must stay below a full second, or the same moment could be written in two ways
    // and compare as different.
    ASSERT_LT(next.as_inner().t.tv_nsec, 1000000000u);
    previous = next;
  }
}

TEST(Instant, ReadsTheMonotonicClock) {
  // The reading is bracketed by two direct ones. Both bounds can be relied on only if Instant
  // reads the same clock, CLOCK_MONOTONIC.
  timespec before{}, after{};
  clock_gettime(CLOCK_MONOTONIC, &before);
  Instant now = Instant::now();
  clock_gettime(CLOCK_MONOTONIC, &after);
  EXPECT_LE(parts(Timespec{before.tv_sec, static_cast<uint32_t>(before.tv_nsec)}), parts(now));
  EXPECT_LE(parts(now), parts(Timespec{after.tv_sec, static_cast<uint32_t>(after.tv_nsec)}));
}

TEST(Instant, DifferencesSaturateAtZero) {
  const struct {
    Instant later, earlier;
    // Empty when earlier is in fact the later one. In the second row 7 s minus 100 ns borrows a
    // second and gives 6 s and 999999900 ns. The widest row spans 2^64 - 1 s, which would overflow
    // a signed 64-bit subtraction.
    std::optional<DurationParts> difference;
  } cases[] = {
      {at(10, 500), at(3, 200), DurationParts(7, 300)},
      {at(10, 100), at(3, 200), DurationParts(6, 999999900)},
      {at(3, 200), at(3, 200), DurationParts(0, 0)},
      {at(3, 200), at(3, 201), std::nullopt},
      {at(3, 999999999), at(4, 0), std::nullopt},
      {at(-1, 0), at(-2, 999999999), DurationParts(0, 1)},
      // The whole range fits a Duration.
      {at(kI64Max, 999999999), at(kI64Min, 0), DurationParts(kU64Max, 999999999)},
      {at(kI64Max, 0), at(kI64Min, 999999999), DurationParts(kU64Max - 1, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.later.as_inner().t.tv_sec << "." << c.later.as_inner().t.tv_nsec
                                    << " - " << c.earlier.as_inner().t.tv_sec << "."
                                    << c.earlier.as_inner().t.tv_nsec);
    DurationParts saturated = c.difference.value_or(DurationParts(0, 0));
    // Only the checked form reports a reversed pair. The other three, the minus operator included,
    // return zero instead of panicking.
    EXPECT_EQ(parts(c.later.checked_duration_since(c.earlier)), c.difference);
    EXPECT_EQ(parts(c.later.duration_since(c.earlier)), saturated);
    EXPECT_EQ(parts(c.later.saturating_duration_since(c.earlier)), saturated);
    EXPECT_EQ(parts(c.later - c.earlier), saturated);
  }
}

TEST(Instant, ElapsedIsZeroForAFutureInstant) {
  // An hour ahead leaves ample room, so the instant is still in the future when elapsed reads the
  // clock.
  Instant future = Instant::now() + Duration::from_secs(3600);
  EXPECT_TRUE(future.elapsed().is_zero());
  Instant past = Instant::now() - Duration::from_millis(1);
  // The lower bound is exact because the clock does not run backwards. The upper one is loose, so
  // that a slow machine does not fail the test.
  EXPECT_GE(past.elapsed(), Duration::from_millis(1));
  EXPECT_LT(past.elapsed(), Duration::from_secs(3600));
}

TEST(Instant, CheckedArithmetic) {
  const Duration max = Duration::max();
  const struct {
    Instant t;
    Duration d;
    // Empty where the result leaves the signed 64-bit seconds. From -5 s, adding 2^63 s lands on
    // 2^63 - 5, which is kI64Max - 4. From 5 s, subtracting 2^63 + 5 s lands exactly on kI64Min,
    // and one more nanosecond no longer fits.
    std::optional<TimespecParts> sum, difference;
  } cases[] = {
      {at(5, 999999999), Duration::new_(0, 1), TimespecParts(6, 0), TimespecParts(5, 999999998)},
      {at(5, 0), Duration::new_(0, 1), TimespecParts(5, 1), TimespecParts(4, 999999999)},
      {at(0, 0), Duration::new_(1, 0), TimespecParts(1, 0), TimespecParts(-1, 0)},
      {at(kI64Max, 999999999), Duration::new_(0, 1), std::nullopt, TimespecParts(kI64Max, 999999998)},
      {at(kI64Max, 0), Duration::new_(0, 999999999), TimespecParts(kI64Max, 999999999),
       TimespecParts(kI64Max - 1, 1)},
      {at(kI64Min, 0), Duration::new_(0, 1), TimespecParts(kI64Min, 1), std::nullopt},
      {at(kI64Min, 5), Duration::new_(0, 5), TimespecParts(kI64Min, 10), TimespecParts(kI64Min, 0)},
      // Durations past 2^63 s fit only from the far side of zero.
      {at(kI64Min, 0), max, TimespecParts(kI64Max, 999999999), std::nullopt},
      {at(kI64Max, 999999999), max, std::nullopt, TimespecParts(kI64Min, 0)},
      {at(-5, 0), Duration::new_(uint64_t{1} << 63, 0), TimespecParts(kI64Max - 4, 0), std::nullopt},
      {at(5, 0), Duration::new_((uint64_t{1} << 63) + 5, 0), std::nullopt, TimespecParts(kI64Min, 0)},
      {at(5, 0), Duration::new_((uint64_t{1} << 63) + 5, 1), std::nullopt, std::nullopt},
      {at(4, 0), Duration::new_((uint64_t{1} << 63) + 5, 0), std::nullopt, std::nullopt},
      {at(0, 0), Duration::new_(uint64_t{1} << 63, 0), std::nullopt, TimespecParts(kI64Min, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t.as_inner().t.tv_sec << "." << c.t.as_inner().t.tv_nsec << " and "
                                    << c.d.as_secs() << "." << c.d.subsec_nanos());
    EXPECT_EQ(parts(c.t.checked_add(c.d)), c.sum);
    EXPECT_EQ(parts(c.t.checked_sub(c.d)), c.difference);
    // The operators panic when there is no result, so they run only on rows that have one.
    if (c.sum) {
      EXPECT_EQ(parts(c.t + c.d), *c.sum);
      // Works on a copy, since the row is const and its start value is needed again for the
      // subtraction.
      Instant u = c.t;
      u += c.d;
      EXPECT_EQ(parts(u), *c.sum);
    }
    if (c.difference) {
      EXPECT_EQ(parts(c.t - c.d), *c.difference);
      Instant u = c.t;
      u -= c.d;
      EXPECT_EQ(parts(u), *c.difference);
    }
  }
}

using InstantDeathTest = testing::Test;

TEST_F(InstantDeathTest, OperatorsPanicOnOverflow) {
  // The two ends of the range, so that a single nanosecond outwards already overflows.
  const Instant end = at(kI64Max, 999999999), start = at(kI64Min, 0);
  // The same pattern, position included, serves both the binary operator and its compound form.
  const char* add =
      "panicked at library/std/src/time\\.vk:421:14:\noverflow when adding duration to instant\n";
  const char* sub =
      "panicked at library/std/src/time\\.vk:440:14:\noverflow when subtracting duration from instant\n";
  EXPECT_DEATH((void)(end + Duration::new_(0, 1)), add);
  EXPECT_DEATH((void)(start - Duration::new_(0, 1)), sub);
  EXPECT_DEATH(
      {
        Instant t = end;
        t += Duration::from_secs(1);
      },
      add);
  EXPECT_DEATH(
      {
        Instant t = start;
        t -= Duration::from_secs(1);
      },
      sub);
  // Adding the maximum fits only when starting from kI64Min seconds, so it overflows for a clock
  // reading.
  EXPECT_DEATH((void)(Instant::now() + Duration::max()), add);
}

}  // namespace
}  // namespace vesk_test
