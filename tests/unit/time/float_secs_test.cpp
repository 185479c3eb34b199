// Float seconds to Duration: the exact binary value rounded to the nearest
// nanosecond with ties to even, checked against a big-integer reference built
// from the float's bits; signs, NaN, infinities, the 2^64-second limit,
// subnormals, exact halves, the f32 forms, the float multiplications and the
// panics of the panicking forms.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "core/src/time/duration.h"
#include "time_support.h"

namespace vesk_test {
namespace {

using vesk::core::time::Duration;
using vesk::core::time::TryFromFloatSecsError;
using Kind = TryFromFloatSecsError::Kind;

// The outcome of a conversion: a duration or the error's kind.
struct Outcome {
  std::optional<DurationParts> value;
  std::optional<Kind> error;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
  if (o.value)
    *os << o.value->first << "s " << o.value->second << "ns";
  else
    *os << (o.error == Kind::Negative ? "Negative" : "OverflowOrNan");
}

template <class R>
Outcome outcome(const R& r) {
  if (r.is_ok()) return {parts(r.value()), std::nullopt};
  return {std::nullopt, r.error().kind};
}
Outcome ok(uint64_t secs, uint32_t nanos) { return {DurationParts(secs, nanos), std::nullopt}; }
Outcome err(Kind k) { return {std::nullopt, k}; }

// Unsigned integers of any size as 32-bit limbs, low limb first.
class Big {
 public:
  explicit Big(uint64_t v) : limbs_{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)} {}

  void mul_small(uint32_t m) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      uint64_t t = uint64_t{limb} * m + carry;
      limb = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }
  void add_one() {
    for (uint32_t& limb : limbs_)
      if (++limb != 0) return;
    limbs_.push_back(1);
  }
  void shl(unsigned n) {
    limbs_.insert(limbs_.begin(), n / 32, 0);
    for (unsigned i = 0; i < n % 32; ++i) mul_small(2);
  }
  bool bit(unsigned i) const { return i / 32 < limbs_.size() && ((limbs_[i / 32] >> (i % 32)) & 1) != 0; }
  bool any_below(unsigned i) const {
    for (unsigned j = 0; j < i; ++j)
      if (bit(j)) return true;
    return false;
  }
  // Drops the low n bits.
  void shr(unsigned n) {
    Big r(0);
    r.limbs_.assign(limbs_.size(), 0);
    for (unsigned i = n; i < 32 * limbs_.size(); ++i)
      if (bit(i)) r.limbs_[(i - n) / 32] |= uint32_t{1} << ((i - n) % 32);
    *this = r;
  }
  // Divides in place, returning the remainder.
  uint32_t div_small(uint32_t d) {
    uint64_t rem = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
      uint64_t cur = (rem << 32) | limbs_[i];
      limbs_[i] = static_cast<uint32_t>(cur / d);
      rem = cur % d;
    }
    return static_cast<uint32_t>(rem);
  }
  std::optional<uint64_t> to_u64() const {
    for (size_t i = 2; i < limbs_.size(); ++i)
      if (limbs_[i] != 0) return std::nullopt;
    uint64_t lo = limbs_.empty() ? 0 : limbs_[0];
    uint64_t hi = limbs_.size() > 1 ? limbs_[1] : 0;
    return (hi << 32) | lo;
  }

 private:
  std::vector<uint32_t> limbs_;
};

// mantissa * 2^exp seconds as the nearest whole number of nanoseconds (ties
// to even), split into seconds and nanoseconds.
Outcome reference(uint64_t mantissa, int exp) {
  Big total(mantissa);
  total.mul_small(1000000000);
  if (exp >= 0) {
    total.shl(static_cast<unsigned>(exp));
  } else {
    unsigned s = static_cast<unsigned>(-exp);
    bool half_bit = total.bit(s - 1), rest = total.any_below(s - 1);
    total.shr(s);
    bool odd = total.bit(0);
    if (half_bit && (rest || odd)) total.add_one();
  }
  uint32_t nanos = total.div_small(1000000000);
  std::optional<uint64_t> secs = total.to_u64();
  if (!secs) return err(Kind::OverflowOrNan);
  return ok(*secs, nanos);
}

// The float's value from its bits, as the reference sees it.
Outcome reference_f64(double x) {
  uint64_t bits = std::bit_cast<uint64_t>(x);
  int biased = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) return err(m == 0 && (bits >> 63) != 0 ? Kind::Negative : Kind::OverflowOrNan);
  if ((bits >> 63) != 0 && (biased != 0 || m != 0)) return err(Kind::Negative);
  if (biased == 0) return reference(m, -1074);
  return reference(m | (uint64_t{1} << 52), biased - 1075);
}

Outcome reference_f32(float x) {
  uint32_t bits = std::bit_cast<uint32_t>(x);
  int biased = static_cast<int>((bits >> 23) & 0xFF);
  uint64_t m = bits & ((uint32_t{1} << 23) - 1);
  if (biased == 0xFF) return err(m == 0 && (bits >> 31) != 0 ? Kind::Negative : Kind::OverflowOrNan);
  if ((bits >> 31) != 0 && (biased != 0 || m != 0)) return err(Kind::Negative);
  if (biased == 0) return reference(m, -149);
  return reference(m | (uint64_t{1} << 23), biased - 150);
}

double f64_bits(uint64_t b) { return std::bit_cast<double>(b); }
float f32_bits(uint32_t b) { return std::bit_cast<float>(b); }

TEST(TryFromSecsF64, EdgeCases) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double x;
    Outcome expected;
  } cases[] = {
      {0.0, ok(0, 0)},
      {-0.0, ok(0, 0)},
      {1.0, ok(1, 0)},
      {2.7, ok(2, 700000000)},
      {4.2e-7, ok(0, 420)},
      {1e-20, ok(0, 0)},
      {0.999e-9, ok(0, 1)},
      // Just under and just over half a nanosecond.
      {4.999999e-10, ok(0, 0)},
      {5.000001e-10, ok(0, 1)},
      // Subnormals are far below a nanosecond.
      {f64_bits(1), ok(0, 0)},
      {f64_bits(0x000FFFFFFFFFFFFF), ok(0, 0)},
      {std::numeric_limits<double>::min(), ok(0, 0)},
      // 2^-10 s is 976562.5 ns, 3 * 2^-10 s is 2929687.5 ns: ties go to even.
      {0.0009765625, ok(0, 976562)},
      {0.0029296875, ok(0, 2929688)},
      {1.0009765625, ok(1, 976562)},
      {1.0029296875, ok(1, 2929688)},
      // The nanoseconds round up into the next second.
      {std::nextafter(1.0, 0.0), ok(1, 0)},
      {std::nextafter(4096.0, 0.0), ok(4096, 0)},
      {4503599627370495.5, ok(4503599627370495, 500000000)},
      // The largest value below 2^64 s, and 2^64 s itself.
      {18446744073709549568.0, ok(18446744073709549568u, 0)},
      {18446744073709551616.0, err(Kind::OverflowOrNan)},
      {1e300, err(Kind::OverflowOrNan)},
      {std::numeric_limits<double>::max(), err(Kind::OverflowOrNan)},
      {inf, err(Kind::OverflowOrNan)},
      {nan, err(Kind::OverflowOrNan)},
      {-nan, err(Kind::OverflowOrNan)},  // a comparison with zero decides the sign
      {-1.0, err(Kind::Negative)},
      {-1e-300, err(Kind::Negative)},
      {-f64_bits(1), err(Kind::Negative)},
      {-inf, err(Kind::Negative)},
      {-1e300, err(Kind::Negative)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << c.x);
    EXPECT_EQ(outcome(Duration::try_from_secs_f64(c.x)), c.expected);
    if (!std::isnan(c.x)) {  // the reference agrees
      EXPECT_EQ(reference_f64(c.x), c.expected);
    }
  }
}

TEST(TryFromSecsF32, EdgeCases) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float x;
    Outcome expected;
  } cases[] = {
      {0.0f, ok(0, 0)},
      {-0.0f, ok(0, 0)},
      {2.7f, ok(2, 700000048)},  // the float is 2.7000000476837158203125
      {4.2e-7f, ok(0, 420)},
      {0.999e-9f, ok(0, 1)},
      {3e10f, ok(30000001024u, 0)},
      {f32_bits(1), ok(0, 0)},
      {f32_bits(0x007FFFFF), ok(0, 0)},
      {f32_bits(0x3A800000), ok(0, 976562)},   // 976562.5 ns
      {f32_bits(0x3B400000), ok(0, 2929688)},  // 2929687.5 ns
      {f32_bits(0x3F802000), ok(1, 976562)},
      {f32_bits(0x3F806000), ok(1, 2929688)},
      {std::nextafter(1.0f, 0.0f), ok(0, 999999940)},
      {8388607.5f, ok(8388607, 500000000)},
      {f32_bits(0x5F7FFFFF), ok(18446742974197923840u, 0)},  // the largest below 2^64
      {18446744073709551616.0f, err(Kind::OverflowOrNan)},
      {std::numeric_limits<float>::max(), err(Kind::OverflowOrNan)},
      {inf, err(Kind::OverflowOrNan)},
      {nan, err(Kind::OverflowOrNan)},
      {-nan, err(Kind::OverflowOrNan)},
      {-5.0f, err(Kind::Negative)},
      {-f32_bits(1), err(Kind::Negative)},
      {-inf, err(Kind::Negative)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << c.x);
    EXPECT_EQ(outcome(Duration::try_from_secs_f32(c.x)), c.expected);
    if (!std::isnan(c.x)) {
      EXPECT_EQ(reference_f32(c.x), c.expected);
    }
  }
}

// Random bit patterns over every exponent that can give a non-zero duration
// below the limit (and a margin either side), against the reference.
TEST(TryFromSecsF64, AgreesWithReference) {
  std::mt19937_64 rng(2024);
  for (int biased = 1023 - 40; biased <= 1023 + 70; ++biased) {
    for (int i = 0; i < 60; ++i) {
      uint64_t mantissa = rng() & ((uint64_t{1} << 52) - 1);
      if (i < 4) mantissa = i < 2 ? i : ((uint64_t{1} << 52) - 1 - (i - 2));  // the ends of the binade
      double x = f64_bits((uint64_t(biased) << 52) | mantissa);
      ASSERT_EQ(outcome(Duration::try_from_secs_f64(x)), reference_f64(x)) << std::hexfloat << x;
    }
  }
  // Anything at all, signs and specials included.
  for (int i = 0; i < 20000; ++i) {
    double x = f64_bits(rng());
    if (std::isnan(x)) continue;
    ASSERT_EQ(outcome(Duration::try_from_secs_f64(x)), reference_f64(x)) << std::hexfloat << x;
  }
}

TEST(TryFromSecsF32, AgreesWithReference) {
  // Every float from 2^-31 up to 2^64 in steps that visit each binade often.
  for (uint32_t bits = 0x30000000; bits < 0x5F900000; bits += 4099) {
    float x = f32_bits(bits);
    ASSERT_EQ(outcome(Duration::try_from_secs_f32(x)), reference_f32(x)) << std::hexfloat << x;
  }
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    float x = f32_bits(static_cast<uint32_t>(rng()));
    if (std::isnan(x)) continue;
    ASSERT_EQ(outcome(Duration::try_from_secs_f32(x)), reference_f32(x)) << std::hexfloat << x;
  }
}

// j * 2^-10 s for odd j is exactly j * 976562.5 ns: always a tie, and the
// result is the even neighbour.
TEST(TryFromSecsF64, ExactHalvesGoToEven) {
  std::mt19937_64 rng(5);
  for (int i = 0; i < 5000; ++i) {
    uint64_t j = (rng() >> 24) | 1;  // below 2^40: exact in a double
    Duration d = Duration::try_from_secs_f64(std::ldexp(static_cast<double>(j), -10)).value();
    uint64_t whole_ns = j * 976562 + j / 2;  // j * 976562.5 rounded down
    uint64_t expected = whole_ns % 2 == 0 ? whole_ns : whole_ns + 1;
    ASSERT_EQ(parts(d), DurationParts(expected / 1000000000, expected % 1000000000)) << j;
  }
}

// Durations below 2^20 s survive as_secs_f64 and back: the double's error
// there is far below half a nanosecond.
TEST(TryFromSecsF64, RoundTripsThroughAsSecs) {
  std::mt19937_64 rng(9);
  for (int i = 0; i < 20000; ++i) {
    Duration d = Duration::new_(rng() % (1u << 20), static_cast<uint32_t>(rng() % 1000000000));
    ASSERT_EQ(parts(Duration::from_secs_f64(d.as_secs_f64())), parts(d));
  }
}

TEST(DurationFloat, MulAndDivByFloats) {
  const Duration d = Duration::new_(2, 700000000);
  EXPECT_EQ(parts(d.mul_f64(3.14)), DurationParts(8, 478000000));
  EXPECT_EQ(parts(d.mul_f64(3.14e5)), DurationParts(847800, 0));
  EXPECT_EQ(parts(d.div_f64(3.14)), DurationParts(0, 859872611));
  EXPECT_EQ(parts(d.div_f64(3.14e5)), DurationParts(0, 8599));
  EXPECT_EQ(parts(d.mul_f32(3.14f)), DurationParts(8, 478000641));
  EXPECT_EQ(parts(d.div_f32(3.14f)), DurationParts(0, 859872580));
  EXPECT_EQ(parts(d.mul_f64(0.0)), DurationParts(0, 0));
  EXPECT_EQ(parts(Duration::from_secs_f32(0.5f)), DurationParts(0, 500000000));
}

using DurationFloatDeathTest = testing::Test;

TEST_F(DurationFloatDeathTest, PanickingFormsUseTheErrorText) {
  const char* negative =
      "panicked at library/core/src/time\\.vk:1015:23:\n"
      "cannot convert float seconds to Duration: value is negative\n";
  const char* too_big =
      "panicked at library/core/src/time\\.vk:1015:23:\n"
      "cannot convert float seconds to Duration: value is either too big or NaN\n";
  EXPECT_DEATH((void)Duration::from_secs_f64(-1.0), negative);
  EXPECT_DEATH((void)Duration::from_secs_f64(std::numeric_limits<double>::quiet_NaN()), too_big);
  EXPECT_DEATH((void)Duration::from_secs_f64(std::numeric_limits<double>::infinity()), too_big);
  EXPECT_DEATH((void)Duration::from_secs_f32(-1e-30f), negative);
  EXPECT_DEATH((void)Duration::from_secs_f32(1e20f), too_big);
  EXPECT_DEATH((void)Duration::new_(1, 0).mul_f64(-2.0), negative);
  EXPECT_DEATH((void)Duration::max().mul_f64(2.0), too_big);
  EXPECT_DEATH((void)Duration::new_(1, 0).div_f64(0.0), too_big);
  EXPECT_DEATH((void)Duration::new_(1, 0).div_f32(-1.0f), negative);
}

}  // namespace
}  // namespace vesk_test
