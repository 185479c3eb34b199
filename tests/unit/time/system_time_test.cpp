// SystemTime: the wall clock against the epoch, differences that fail with
// the amount the other time is later, saturation at the ends of the range,
// carries across the epoch, and the panics of the operators.
#include <gtest/gtest.h>

#include <time.h>

#include <optional>

#include "std/src/time/system_time.h"
#include "time_support.h"

namespace vesk_test {
namespace {

using vesk::core::time::Duration;
using vesk::std::sys::pal::unix::time::Timespec;
using vesk::std::time::EPOCH;
using vesk::std::time::SystemTime;
using vesk::std::time::UNIX_EPOCH;

// Builds wall-clock values from raw seconds and nanoseconds, puts them through the arithmetic and
// comparisons of SystemTime, and checks the outcomes as plain pairs. `at` wraps a Timespec in both
// SystemTime layers, and the `parts` overloads unwrap it again, with nullopt standing for None.
// Tests on chosen times compare exact values, while those that read the real clock assert bounds
// or relations, because the reading differs from run to run. Nanoseconds count forward from the
// second even before the epoch, so the instant just before it is (-1, 999999999).
SystemTime at(int64_t secs, uint32_t nanos) {
  return SystemTime(vesk::std::sys::time::unix::SystemTime{Timespec{secs, nanos}});
}
// The overload declared here hides those of the enclosing namespace, so the Timespec version has
// to be called by its qualified name.
TimespecParts parts(const SystemTime& t) { return vesk_test::parts(t.as_inner().t); }
// The template in time_support.h cannot serve SystemTime: the overload above is declared after it,
// in a namespace that argument-dependent lookup does not search for this type.
std::optional<TimespecParts> parts(const vesk::Option<SystemTime>& t) {
  if (t.is_none()) return std::nullopt;
  return parts(t.value());
}
using vesk_test::parts;

TEST(SystemTime, NowAgainstTheEpoch) {
  EXPECT_EQ(parts(EPOCH), TimespecParts(0, 0));
  EXPECT_EQ(UNIX_EPOCH, SystemTime::UNIX_EPOCH);

  SystemTime now = SystemTime::now();
  auto since = now.duration_since(UNIX_EPOCH);
  ASSERT_TRUE(since.is_ok());
  EXPECT_GT(since.value(), Duration::from_secs(1577836800));  // 2020-01-01
  // Swapped, the error carries the same amount.
  auto before = UNIX_EPOCH.duration_since(now);
  ASSERT_TRUE(before.is_err());
  EXPECT_EQ(parts(before.error().duration()), parts(since.value()));
  EXPECT_TRUE(UNIX_EPOCH.saturating_duration_since(now).is_zero());
  EXPECT_EQ(parts(now.saturating_duration_since(UNIX_EPOCH)), parts(since.value()));

  // Within the C library's reading of the same clock.
  timespec libc{};
  clock_gettime(CLOCK_REALTIME, &libc);
  // The C reading is taken second, so it is the larger one unless the clock is set back in
  // between; a Duration cannot hold a negative gap.
  Duration gap =
      Duration::new_(static_cast<uint64_t>(libc.tv_sec), static_cast<uint32_t>(libc.tv_nsec)) - since.value();
  EXPECT_LT(gap, Duration::from_secs(5));
}

TEST(SystemTime, Elapsed) {
  // The clock is read once for the base and again inside elapsed, so the result is the millisecond
  // plus whatever passed between the reads.
  auto past = (SystemTime::now() - Duration::from_millis(1)).elapsed();
  ASSERT_TRUE(past.is_ok());
  EXPECT_GE(past.value(), Duration::from_millis(1));

  Duration ahead = Duration::from_secs(3600);
  auto future = (SystemTime::now() + ahead).elapsed();
  ASSERT_TRUE(future.is_err());
  // Time passing between the two reads only shrinks the lead, so an hour is the upper bound; the
  // lower bound leaves 100 seconds for a slow run.
  EXPECT_LE(future.error().duration(), ahead);
  EXPECT_GT(future.error().duration(), Duration::from_secs(3500));
}

TEST(SystemTime, DurationSince) {
  // The first row needs a borrow: 5 ns is less than 7 ns, so one of the 2 seconds becomes
  // 1000000000 ns, leaving 1 s and 1000000005 - 7 = 999999998 ns. From MIN to MAX the seconds
  // differ by 2^64 - 1, which just fits the unsigned field.
  const struct {
    SystemTime a, b;
    DurationParts distance;
    // Also true for equal times, whose difference is a success of zero rather than an error.
    bool a_later;
  } cases[] = {
      {at(10, 5), at(8, 7), DurationParts(1, 999999998), true},
      {at(0, 0), at(-1, 999999999), DurationParts(0, 1), true},
      {at(-3, 0), at(-3, 0), DurationParts(0, 0), true},
      {at(7, 1), at(7, 2), DurationParts(0, 1), false},
      {SystemTime::MAX, SystemTime::MIN, DurationParts(kU64Max, 999999999), true},
      {SystemTime::MIN, SystemTime::MAX, DurationParts(kU64Max, 999999999), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.as_inner().t.tv_sec << "." << c.a.as_inner().t.tv_nsec << " since "
                                    << c.b.as_inner().t.tv_sec << "." << c.b.as_inner().t.tv_nsec);
    auto r = c.a.duration_since(c.b);
    ASSERT_EQ(r.is_ok(), c.a_later);
    // Success and error both carry the absolute distance, so one expected value serves either
    // order.
    EXPECT_EQ(parts(r.is_ok() ? r.value() : r.error().duration()), c.distance);
    EXPECT_EQ(parts(c.a.saturating_duration_since(c.b)), c.a_later ? c.distance : DurationParts(0, 0));
  }
}

TEST(SystemTime, SaturatingArithmeticStopsAtTheEnds) {
  const SystemTime times[] = {SystemTime::MIN, at(-1, 999999999), EPOCH, SystemTime::now(), SystemTime::MAX};
  for (const SystemTime& t : times) {
    SCOPED_TRACE(testing::Message() << t.as_inner().t.tv_sec << "." << t.as_inner().t.tv_nsec);
    // From MIN this sum lands on MAX exactly; from the later starting times it would pass MAX and
    // is clamped.
    EXPECT_EQ(t.saturating_add(Duration::max()), SystemTime::MAX);
    EXPECT_EQ(t.saturating_sub(Duration::max()), SystemTime::MIN);
    // Small steps move unless they would leave the range.
    SystemTime up = t.saturating_add(Duration::new_(0, 1));
    SystemTime down = t.saturating_sub(Duration::new_(0, 1));
    EXPECT_EQ(up == t, t == SystemTime::MAX);
    EXPECT_EQ(down == t, t == SystemTime::MIN);
  }
  // The full range is exactly Duration::max() wide.
  EXPECT_EQ(parts(SystemTime::MIN.checked_add(Duration::max())), parts(SystemTime::MAX));
  EXPECT_EQ(parts(SystemTime::MAX.checked_sub(Duration::max())), parts(SystemTime::MIN));
  // Starting one nanosecond above MIN, the widest duration overshoots MAX by that nanosecond.
  EXPECT_EQ(parts(at(kI64Min, 1).checked_add(Duration::max())), std::nullopt);
  EXPECT_EQ(parts(SystemTime::MAX.saturating_sub(Duration::new_(1, 0))),
            TimespecParts(kI64Max - 1, 999999999));
}

TEST(SystemTime, CarriesAndBorrowsAcrossTheEpoch) {
  const Duration ns = Duration::new_(0, 1);
  // Zero nanoseconds cannot give one up, so a second is borrowed: 0 s becomes -1 s and 1000000000
  // - 1 leaves 999999999 ns.
  EXPECT_EQ(parts(EPOCH - ns), TimespecParts(-1, 999999999));
  EXPECT_EQ(parts(EPOCH - ns + ns), TimespecParts(0, 0));
  EXPECT_EQ(parts(at(41, 999999999) + ns), TimespecParts(42, 0));
  EXPECT_EQ(parts(at(-41, 0) - ns), TimespecParts(-42, 999999999));
  // Minus 2.5 s is stored as -3 s plus 500000000 ns: 0 - 2 seconds, less one more for the borrow.
  EXPECT_EQ(parts(EPOCH.checked_sub(Duration::new_(2, 500000000))), TimespecParts(-3, 500000000));
  EXPECT_EQ(parts(SystemTime::MAX.checked_add(ns)), std::nullopt);
  EXPECT_EQ(parts(SystemTime::MIN.checked_sub(ns)), std::nullopt);
  SystemTime t = EPOCH;
  // The nanoseconds add up to 1000000001, which carries one second and leaves (2, 1). Taking off
  // (3, 2) then borrows: 2 - 3 - 1 = -2 s and 1000000001 - 2 = 999999999 ns.
  t += Duration::new_(1, 999999999);
  t += Duration::new_(0, 2);
  EXPECT_EQ(parts(t), TimespecParts(2, 1));
  t -= Duration::new_(3, 2);
  EXPECT_EQ(parts(t), TimespecParts(-2, 999999999));
  EXPECT_LT(t, EPOCH);
  EXPECT_GT(EPOCH, SystemTime::MIN);
}

using SystemTimeDeathTest = testing::Test;

// EXPECT_DEATH runs its statement in a child process and matches the pattern against what that
// process writes to stderr. A suite name ending in DeathTest makes googletest run the suite ahead
// of the others.
TEST_F(SystemTimeDeathTest, OperatorsPanicOnOverflow) {
  // The position is part of the match, so the panic has to report this exact line and column; the
  // dot is escaped because the text is a regular expression.
  const char* add =
      "panicked at library/std/src/time\\.vk:681:14:\noverflow when adding duration to `SystemTime`\n";
  const char* sub =
      "panicked at library/std/src/time\\.vk:702:14:\noverflow when subtracting duration from `SystemTime`\n";
  EXPECT_DEATH((void)(SystemTime::MAX + Duration::new_(0, 1)), add);
  EXPECT_DEATH((void)(SystemTime::MIN - Duration::new_(0, 1)), sub);
  // The compound operators must panic with the same text and position as the plain ones, so the
  // patterns are shared.
  EXPECT_DEATH(
      {
        SystemTime t = SystemTime::now();
        t += Duration::max();
      },
      add);
  EXPECT_DEATH(
      {
        SystemTime t = SystemTime::now();
        t -= Duration::max();
      },
      sub);
}

}  // namespace
}  // namespace vesk_test
