// Duration arithmetic: unit conversions at the ends of the range, the checked
// forms at every overflow and borrow, exact division, saturation, ordering,
// and the panics of the operators.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>

#include "core/src/time/duration.h"
#include "time_support.h"

namespace vesk_test {
namespace {

using vesk::u128;
using vesk::core::time::Duration;

// Puts the high half first, so a u128 is compared as a plain pair and a mismatch shows both words.
std::pair<uint64_t, uint64_t> halves(u128 v) { return {v.hi, v.lo}; }

TEST(DurationUnits, ConstructorsAndAccessors) {
  // The remainder of each division becomes nanoseconds: kU64Max ends in 615, so as milliseconds it
  // leaves 615 ms, or 615000000 ns.
  EXPECT_EQ(parts(Duration::from_millis(kU64Max)), DurationParts(kU64Max / 1000, 615000000));
  EXPECT_EQ(parts(Duration::from_micros(kU64Max)), DurationParts(kU64Max / 1000000, 551615000));
  EXPECT_EQ(parts(Duration::from_nanos(kU64Max)), DurationParts(18446744073, 709551615));
  // Nanoseconds of a second or more carry into the seconds: 3999999999 ns is 3 s and 999999999 ns.
  EXPECT_EQ(parts(Duration::new_(0, 3999999999u)), DurationParts(3, 999999999));

  Duration d = Duration::new_(5, 123456789);
  // The subsec accessors truncate and leave out the whole seconds, so 123456789 ns reads as 123
  // ms. The as_ forms below include the seconds: 5 * 1000 + 123 = 5123.
  EXPECT_EQ(d.subsec_millis(), 123u);
  EXPECT_EQ(d.subsec_micros(), 123456u);
  EXPECT_EQ(d.subsec_nanos(), 123456789u);
  EXPECT_EQ(halves(d.as_millis()), halves(u128(5123)));
  EXPECT_EQ(halves(d.as_micros()), halves(u128(5123456)));
  EXPECT_EQ(halves(d.as_nanos()), halves(u128(5123456789)));

  // max is 10^k * 2^64 - 1 in each unit k: the product spills into the high half.
  EXPECT_EQ(halves(Duration::max().as_millis()), std::make_pair(uint64_t{999}, kU64Max));
  // In microseconds, (2^64 - 1) * 10^6 + 999999 equals 10^6 * 2^64 - 1, which leaves 999999 in the
  // high half and all ones in the low half.
  EXPECT_EQ(halves(Duration::max().as_micros()), std::make_pair(uint64_t{999999}, kU64Max));
  EXPECT_EQ(halves(Duration::max().as_nanos()), std::make_pair(uint64_t{999999999}, kU64Max));

  EXPECT_EQ(Duration::SECOND, Duration::from_secs(1));
  // Each constant is tied to the next larger one by a factor of 1000, so together with the SECOND
  // check above a wrong value in any of them breaks a link.
  EXPECT_EQ(Duration::MILLISECOND * 1000, Duration::SECOND);
  EXPECT_EQ(Duration::MICROSECOND * 1000, Duration::MILLISECOND);
  EXPECT_EQ(Duration::NANOSECOND * 1000, Duration::MICROSECOND);
  EXPECT_TRUE(Duration::ZERO.is_zero());
  EXPECT_FALSE(Duration::NANOSECOND.is_zero());
  EXPECT_EQ(Duration::MAX, Duration::max());
}

TEST(DurationChecked, AddAndSub) {
  const Duration max = Duration::max();
  const struct {
    Duration a, b;
    // An empty sum means the seconds overflow, and an empty difference means b is longer than a.
    std::optional<DurationParts> sum, difference;
  } cases[] = {
      {Duration::new_(1, 400000000), Duration::new_(2, 500000000), DurationParts(3, 900000000), std::nullopt},
      // The nanoseconds carry and borrow.
      {Duration::new_(1, 600000000), Duration::new_(0, 500000000), DurationParts(2, 100000000),
       DurationParts(1, 100000000)},
      {Duration::new_(2, 0), Duration::new_(0, 1), DurationParts(2, 1), DurationParts(1, 999999999)},
      {Duration::new_(5, 999999999), Duration::new_(0, 1), DurationParts(6, 0), DurationParts(5, 999999998)},
      {Duration::new_(3, 7), Duration::new_(3, 7), DurationParts(6, 14), DurationParts(0, 0)},
      // A borrow with no second left; more seconds than there are.
      {Duration::new_(0, 5), Duration::new_(0, 6), DurationParts(0, 11), std::nullopt},
      {Duration::new_(1, 5), Duration::new_(0, 6), DurationParts(1, 11), DurationParts(0, 999999999)},
      // Overflow of the seconds directly and through the carry.
      {max, Duration::new_(0, 1), std::nullopt, DurationParts(kU64Max, 999999998)},
      {Duration::new_(kU64Max, 500000000), Duration::new_(0, 500000000), std::nullopt,
       DurationParts(kU64Max, 0)},
      {Duration::new_(kU64Max, 0), Duration::new_(0, 999999999), DurationParts(kU64Max, 999999999),
       DurationParts(kU64Max - 1, 1)},
      {Duration::new_(kU64Max, 0), Duration::new_(1, 0), std::nullopt, DurationParts(kU64Max - 1, 0)},
      {max, max, std::nullopt, DurationParts(0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.as_secs() << "." << c.a.subsec_nanos() << " and " << c.b.as_secs()
                                    << "." << c.b.subsec_nanos());
    EXPECT_EQ(parts(c.a.checked_add(c.b)), c.sum);
    // Addition must give the same answer, or the same overflow, in either order.
    EXPECT_EQ(parts(c.b.checked_add(c.a)), c.sum);
    EXPECT_EQ(parts(c.a.checked_sub(c.b)), c.difference);
    // The saturating forms turn each empty result into the nearest end of the range: the maximum
    // for a sum, zero for a difference.
    EXPECT_EQ(parts(c.a.saturating_add(c.b)), c.sum.value_or(DurationParts(kU64Max, 999999999)));
    EXPECT_EQ(parts(c.a.saturating_sub(c.b)), c.difference.value_or(DurationParts(0, 0)));
    // The operators panic where the checked forms return nothing, which would end the whole test
    // program, so they run only on rows that have a result. The panics are covered by the death
    // test below.
    if (c.sum) {
      EXPECT_EQ(parts(c.a + c.b), *c.sum);
    }
    if (c.difference) {
      EXPECT_EQ(parts(c.a - c.b), *c.difference);
    }
    // The distance either way, never panicking.
    DurationParts distance = c.difference ? *c.difference : parts(c.b - c.a);
    // The difference is empty only in rows where a < b, so the b - a used for the distance cannot
    // panic. The first row gives 2.5 s - 1.4 s = 1.1 s in both directions.
    EXPECT_EQ(parts(c.a.abs_diff(c.b)), distance);
    EXPECT_EQ(parts(c.b.abs_diff(c.a)), distance);
  }
}

TEST(DurationChecked, MulAndDiv) {
  const struct {
    Duration d;
    uint32_t k;
    // The product is empty on overflow, the quotient only for k == 0. In the second row 999999999
    // * 4294967295 ns carries 4294967290 s, far beyond 32 bits, and adding 2 * 4294967295 s gives
    // 12884901880 s.
    std::optional<DurationParts> product, quotient;
  } cases[] = {
      {Duration::new_(0, 500000001), 3, DurationParts(1, 500000003), DurationParts(0, 166666667)},
      {Duration::new_(2, 999999999), 4294967295u, DurationParts(12884901880, 705032705), DurationParts(0, 0)},
      // The second left over divides together with the nanoseconds: 1.000000002 / 3
      // is 333333334 ns exactly, not 333333333 + 0.
      {Duration::new_(1, 2), 3, DurationParts(3, 6), DurationParts(0, 333333334)},
      {Duration::new_(7, 0), 2, DurationParts(14, 0), DurationParts(3, 500000000)},
      {Duration::new_(0, 1), 2, DurationParts(0, 2), DurationParts(0, 0)},
      {Duration::new_(4, 4), 0, DurationParts(0, 0), std::nullopt},
      {Duration::max(), 1, DurationParts(kU64Max, 999999999), DurationParts(kU64Max, 999999999)},
      {Duration::max(), 4294967295u, std::nullopt, DurationParts(4294967297, 0)},
      {Duration::new_(kU64Max / 2 + 1, 0), 2, std::nullopt, DurationParts(kU64Max / 4 + 1, 0)},
      // The seconds fit and the carried nanoseconds overflow them.
      {Duration::new_(kU64Max / 3, 500000000), 3, std::nullopt, DurationParts(kU64Max / 9, 833333333)},
      {Duration::new_(kU64Max / 3, 333333333), 3, DurationParts(kU64Max, 999999999),
       DurationParts(kU64Max / 9, 777777777)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d.as_secs() << "." << c.d.subsec_nanos() << " by " << c.k);
    EXPECT_EQ(parts(c.d.checked_mul(c.k)), c.product);
    EXPECT_EQ(parts(c.d.checked_div(c.k)), c.quotient);
    // Saturation applies only to overflow: the row with k == 0 has a real product of zero and must
    // stay zero.
    EXPECT_EQ(parts(c.d.saturating_mul(c.k)), c.product.value_or(DurationParts(kU64Max, 999999999)));
    // The scalar may stand on either side of the operator. Rows that overflow are skipped, since
    // both forms would panic.
    if (c.product) {
      EXPECT_EQ(parts(c.d * c.k), *c.product);
      EXPECT_EQ(parts(c.k * c.d), *c.product);
    }
    // Skips the zero divisor, for which the operator panics.
    if (c.quotient) {
      EXPECT_EQ(parts(c.d / c.k), *c.quotient);
    }
  }
}

// Division truncates the exact quotient of the total nanoseconds: checked
// against 128-bit division of as_nanos by the divisor.
TEST(DurationChecked, DivisionIsExact) {
  // The fixed seed makes a failing case come back on the next run.
  std::mt19937_64 rng(11);
  for (int i = 0; i < 20000; ++i) {
    // The random shift spreads the seconds over all magnitudes. Without it nearly every value
    // would be close to 2^64 and short durations would hardly be tried.
    Duration d = Duration::new_(rng() >> (rng() % 64), static_cast<uint32_t>(rng() % 1000000000));
    // A shift of 32 to 63 leaves between 32 and 1 significant bits, so small and large divisors
    // both occur. The result can be zero, which has to be replaced before dividing.
    uint32_t k = static_cast<uint32_t>(rng() >> (32 + rng() % 32));
    if (k == 0) k = 1;
    // The total can reach about 2^64 * 10^9 ns, too large for 64 bits, hence the wide division.
    u128 expected = d.as_nanos().div_rem_u32(k).quotient;
    Duration q = (d / k);
    ASSERT_EQ(halves(q.as_nanos()), halves(expected)) << d.as_secs() << "." << d.subsec_nanos() << " / " << k;
  }
}

TEST(DurationOps, CompoundAssignment) {
  // Each step starts from the result of the one before: 1.5 + 0.6 carries to 2.1 s, minus 0.2
  // borrows to 1.9 s, times 3 is 5.7 s, and half of that is 2.85 s.
  Duration d = Duration::from_millis(1500);
  d += Duration::from_millis(600);
  EXPECT_EQ(parts(d), DurationParts(2, 100000000));
  d -= Duration::from_millis(200);
  EXPECT_EQ(parts(d), DurationParts(1, 900000000));
  d *= 3;
  EXPECT_EQ(parts(d), DurationParts(5, 700000000));
  d /= 2;
  EXPECT_EQ(parts(d), DurationParts(2, 850000000));
}

TEST(DurationOps, OrderingIsSecondsThenNanoseconds) {
  // Must stay strictly ascending with no duplicates, because the loops below take an element's
  // position as its rank.
  const Duration ordered[] = {Duration::zero(),
                              Duration::new_(0, 1),
                              Duration::new_(0, 999999999),
                              Duration::new_(1, 0),
                              Duration::new_(1, 999999999),
                              Duration::new_(2, 0),
                              Duration::new_(kU64Max, 0),
                              Duration::max()};
  for (const Duration& a : ordered) {
    for (const Duration& b : ordered) {
      // Both references point into the same array, so comparing addresses compares positions. That
      // gives the expected order without using the operators under test.
      bool less = &a < &b, equal = &a == &b;
      EXPECT_EQ(a < b, less);
      EXPECT_EQ(a <= b, less || equal);
      EXPECT_EQ(a > b, !less && !equal);
      EXPECT_EQ(a >= b, !less);
      EXPECT_EQ(a == b, equal);
      EXPECT_EQ(a != b, !equal);
    }
  }
}

TEST(DurationOps, FloatViews) {
  // These are exact comparisons, not approximate ones: the result must be the very double or float
  // that the literal denotes.
  EXPECT_EQ(Duration::new_(2, 700000000).as_secs_f64(), 2.7);
  EXPECT_EQ(Duration::new_(2, 700000000).as_secs_f32(), 2.7f);
  EXPECT_EQ(Duration::new_(2, 700000000).as_millis_f64(), 2700.0);
  EXPECT_EQ(Duration::new_(2, 700000000).as_millis_f32(), 2700.0f);
  // The maximum lies 1 ns below 2^64 s, far closer than the spacing of doubles there, so it rounds
  // up to 2^64.
  EXPECT_EQ(Duration::max().as_secs_f64(), 18446744073709551616.0);
  EXPECT_EQ(Duration::zero().as_secs_f64(), 0.0);
  EXPECT_EQ(Duration::new_(0, 1).as_secs_f64(), 1e-9);
  EXPECT_EQ(Duration::new_(3, 0).div_duration_f64(Duration::new_(6, 0)), 0.5);
  // The ratio has to count nanoseconds as well as seconds: 1 ns over 4 ns is 0.25 although both
  // have zero seconds.
  EXPECT_EQ(Duration::new_(0, 1).div_duration_f64(Duration::new_(0, 4)), 0.25);
  EXPECT_EQ(Duration::new_(2, 700000000).div_duration_f32(Duration::new_(5, 400000000)), 0.5f);
}

using DurationDeathTest = testing::Test;

// EXPECT_DEATH runs each statement in a child process and searches its stderr for the pattern, so
// the dot of the file name is escaped. The alias to testing::Test gives the suite a name ending in
// DeathTest, which GoogleTest runs ahead of other suites.
TEST_F(DurationDeathTest, OperatorsPanicWithTheirTexts) {
  const Duration max = Duration::max();
  EXPECT_DEATH((void)(max + Duration::new_(0, 1)),
               "panicked at library/core/src/time\\.vk:1140:31:\noverflow when adding durations\n");
  // The nanoseconds need a borrow and there is no second to take it from.
  EXPECT_DEATH((void)(Duration::new_(0, 1) - Duration::new_(0, 2)),
               "panicked at library/core/src/time\\.vk:1161:31:\noverflow when subtracting durations\n");
  EXPECT_DEATH((void)(max * 2),
               "panicked at library/core/src/time\\.vk:1182:31:\n"
               "overflow when multiplying duration by scalar\n");
  EXPECT_DEATH((void)(Duration::new_(1, 0) / 0),
               "panicked at library/core/src/time\\.vk:1210:31:\n"
               "divide by zero error when dividing duration by scalar\n");
  // The compound forms are matched on the message alone, without the position that the binary
  // operators' patterns include.
  EXPECT_DEATH(
      {
        Duration d = Duration::zero();
        d -= Duration::new_(0, 1);
      },
      "overflow when subtracting durations\n");
  // One nanosecond is enough: 999999999 + 1 carries into seconds that are already at kU64Max.
  EXPECT_DEATH(
      {
        Duration d = max;
        d += Duration::new_(0, 1);
      },
      "overflow when adding durations\n");
  EXPECT_DEATH(
      {
        Duration d = max;
        d *= 2;
      },
      "overflow when multiplying duration by scalar\n");
}

}  // namespace
}  // namespace vesk_test
