// The 128-bit integer pair types: carries between the halves, shifts across
// the half boundary, the full 64x64 product, division by a 32-bit divisor and
// the magnitude of the signed minimum.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>

#include "core/src/num/int128.h"

namespace vesk_test {
namespace {

using vesk::i128;
using vesk::u128;

// (high, low): prints readably when an assertion fails.
std::pair<uint64_t, uint64_t> parts(u128 v) { return {v.hi, v.lo}; }
// The high half comes first, as in the literals below: make(1, 0) is 2^64.
u128 make(uint64_t hi, uint64_t lo) { return u128::from_parts(hi, lo); }

constexpr uint64_t kMax64 = ~uint64_t{0};

// Schoolbook product over 16-bit limbs, independent of the 32-bit split the
// type uses.
std::pair<uint64_t, uint64_t> reference_mul(uint64_t a, uint64_t b) {
  // Limbs are stored lowest first. Four by four limbs give a product of at most eight, hence r[8].
  uint32_t x[4], y[4], r[8] = {};
  for (int i = 0; i < 4; ++i) {
    x[i] = static_cast<uint32_t>((a >> (16 * i)) & 0xFFFF);
    y[i] = static_cast<uint32_t>((b >> (16 * i)) & 0xFFFF);
  }
  for (int i = 0; i < 4; ++i) {
    uint32_t carry = 0;
    for (int j = 0; j < 4; ++j) {
      // That bound is exactly 2^32 - 1, so the sum just fits in 32 bits, and the carry taken from
      // it is at most 0xFFFF.
      uint32_t t = x[i] * y[j] + r[i + j] + carry;  // at most 0xFFFF * 0xFFFF + 2 * 0xFFFF
      r[i + j] = t & 0xFFFF;
      carry = t >> 16;
    }
    // Earlier rows reach no further than r[i + 3], so this limb is still 0 and the carry can be
    // stored instead of added.
    r[i + 4] = carry;
  }
  uint64_t lo = 0, hi = 0;
  for (int i = 3; i >= 0; --i) lo = (lo << 16) | r[i];
  for (int i = 7; i >= 4; --i) hi = (hi << 16) | r[i];
  return {hi, lo};
}

TEST(U128, AddAndSubCarryBetweenHalves) {
  // Sums are taken modulo 2^128. In the third row the low halves add up to 2^64, which leaves 0
  // and carries 1, so the high half is 5 + 7 + 1 = 13.
  const struct {
    u128 a, b, sum;
  } cases[] = {
      {make(0, kMax64), 1, make(1, 0)},
      {make(0, kMax64), make(0, kMax64), make(1, kMax64 - 1)},
      {make(5, 1ull << 63), make(7, 1ull << 63), make(13, 0)},
      {u128::max(), 1, make(0, 0)},
      {u128::max(), u128::max(), make(kMax64, kMax64 - 1)},
      {make(1ull << 63, 0), make(1ull << 63, 0), make(0, 0)},
      {make(3, 4), make(5, 6), make(8, 10)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parts(c.a + c.b), parts(c.sum)) << c.a.hi << ":" << c.a.lo << " + " << c.b.hi << ":" << c.b.lo;
    // This holds for the wrapped sums too, because subtraction borrows past the top in the same
    // way: 0 - 1 gives the maximum.
    EXPECT_EQ(parts(c.sum - c.b), parts(c.a));
    EXPECT_EQ(parts(c.sum - c.a), parts(c.b));
  }
  EXPECT_EQ(parts(u128(0) - 1), parts(u128::max()));
  EXPECT_EQ(parts(make(1, 0) - 1), parts(make(0, kMax64)));
  EXPECT_EQ(parts(-u128(1)), parts(u128::max()));
  // The low half is 0, so the + 1 of the two's complement has to carry through it into the high
  // half.
  EXPECT_EQ(parts(-make(1, 0)), parts(make(kMax64, 0)));
  EXPECT_EQ(parts(-u128(0)), parts(u128(0)));
}

TEST(U128, ComparisonOrdersByHighHalfFirst) {
  EXPECT_LT(make(0, kMax64), make(1, 0));
  EXPECT_GT(make(1, 0), make(0, kMax64));
  EXPECT_LT(make(1, 2), make(1, 3));
  EXPECT_LE(make(1, 3), make(1, 3));
  // The low halves alone would order this pair the other way round.
  EXPECT_GE(make(2, 0), make(1, kMax64));
  EXPECT_FALSE(make(1, 3) < make(1, 3));
  EXPECT_EQ(make(7, 9), make(7, 9));
  EXPECT_FALSE(make(7, 9) == make(9, 7));
}

TEST(U128, ShiftsAcrossTheHalves) {
  const u128 v = make(0x0123456789ABCDEFull, 0xFEDCBA9876543210ull);
  // C++ leaves a 64-bit shift by 64 or more undefined, so 0, 64 and 128 are the counts where
  // moving bits between halves with v >> (64 - n) or a plain half shift would break. Both results
  // for 127 are 0 because v has neither its lowest nor its highest bit set; the checks after the
  // table use values with those bits set.
  const struct {
    uint32_t n;
    u128 left, right;
  } cases[] = {
      {0, v, v},
      {1, make(0x02468ACF13579BDFull, 0xFDB97530ECA86420ull),
       make(0x0091A2B3C4D5E6F7ull, 0xFF6E5D4C3B2A1908ull)},
      {4, make(0x123456789ABCDEFFull, 0xEDCBA98765432100ull),
       make(0x00123456789ABCDEull, 0xFFEDCBA987654321ull)},
      {63, make(0xFF6E5D4C3B2A1908ull, 0), make(0, 0x02468ACF13579BDFull)},
      {64, make(0xFEDCBA9876543210ull, 0), make(0, 0x0123456789ABCDEFull)},
      {65, make(0xFDB97530ECA86420ull, 0), make(0, 0x0091A2B3C4D5E6F7ull)},
      {127, make(0, 0), make(0, 0)},
      {128, make(0, 0), make(0, 0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parts(v << c.n), parts(c.left)) << "<< " << c.n;
    EXPECT_EQ(parts(v >> c.n), parts(c.right)) << ">> " << c.n;
  }
  // The top and bottom bits at the far shifts.
  EXPECT_EQ(parts(u128(1) << 127), parts(make(1ull << 63, 0)));
  EXPECT_EQ(parts(u128(1) << 63), parts(make(0, 1ull << 63)));
  EXPECT_EQ(parts(u128(1) << 64), parts(make(1, 0)));
  EXPECT_EQ(parts(u128::max() >> 127), parts(u128(1)));
  // Of the 128 one bits 65 remain: the low half is full and a single one is left in the high half.
  EXPECT_EQ(parts(u128::max() >> 63), parts(make(1, kMax64)));
  EXPECT_EQ(parts(u128::max() << 63), parts(make(kMax64, 1ull << 63)));
}

TEST(U128, Mul64x64MatchesReference) {
  // The operands have 32-bit halves that are all ones, all zeros or just past a power, where
  // carries between partial products are largest or absent.
  const struct {
    uint64_t a, b;
  } fixed[] = {
      {0, kMax64},
      {1, kMax64},
      {kMax64, kMax64},
      {0xFFFFFFFFull, 0xFFFFFFFFull},
      {0x100000000ull, 0x100000000ull},
      {0xFFFFFFFF00000000ull, 0xFFFFFFFF00000000ull},
      {10000000000000000ull, 10000000000000000ull},
      {0x8000000000000000ull, 2},
  };
  for (const auto& c : fixed)
    EXPECT_EQ(parts(u128::mul_64x64(c.a, c.b)), reference_mul(c.a, c.b)) << c.a << " * " << c.b;
  // (2^64 - 1)^2 is 2^128 - 2^65 + 1, so the high half is 2^64 - 2 and the low half 1. These
  // literal results do not depend on reference_mul.
  EXPECT_EQ(parts(u128::mul_64x64(kMax64, kMax64)), std::make_pair(kMax64 - 1, uint64_t{1}));
  EXPECT_EQ(parts(u128::mul_64x64(10000000000000000ull, 10000000000000000ull)),
            std::make_pair(uint64_t{0x4EE2D6D415Bull}, uint64_t{0x85ACEF8100000000ull}));

  // The fixed seed gives the same operands on each run, so a failure can be repeated.
  std::mt19937_64 rng(0x128);
  for (int i = 0; i < 20000; ++i) {
    // The extra shift by 0 to 63 bits varies the operand lengths; unshifted draws would nearly all
    // be close to 64 bits long.
    uint64_t a = rng() >> (rng() % 64), b = rng() >> (rng() % 64);
    ASSERT_EQ(parts(u128::mul_64x64(a, b)), reference_mul(a, b)) << a << " * " << b;
  }
}

TEST(U128, MultiplicationKeepsTheLow128Bits) {
  // (2^64 + 1)^2 is 2^128 + 2^65 + 1; the first term falls off the top, leaving 2 in the high half
  // and 1 in the low.
  EXPECT_EQ(parts(make(1, 1) * make(1, 1)), parts(make(2, 1)));
  EXPECT_EQ(parts(u128::max() * u128::max()), parts(u128(1)));
  EXPECT_EQ(parts(make(1ull << 63, 0) * 2), parts(u128(0)));
  // The low half times 16 is 2^68 - 16, which leaves 2^64 - 16 and carries 15; the high half is 3
  // * 16 + 15 = 63.
  EXPECT_EQ(parts(make(3, kMax64) * 16), parts(make(0x3F, kMax64 - 15)));
}

TEST(U128, DivRemU32) {
  // The remainder of the higher part must be carried down into the lower. For make(1, 0) / 3 the
  // high half gives 0 with 1 left over, and that 1 makes the low quotient 0x5555555555555555,
  // again with 1 left over.
  const struct {
    u128 n;
    uint32_t d;
    u128 q;
    uint32_t r;
  } cases[] = {
      {0, 7, 0, 0},
      {6, 7, 0, 6},
      {u128::max(), 1, u128::max(), 0},
      // 340282366920938463463374607431768211455 = 10 * 34028236692093846346337460743176821145 + 5
      {u128::max(), 10, make(0x1999999999999999ull, 0x9999999999999999ull), 5},
      {u128::max(), 0xFFFFFFFFu, make(0x0000000100000001ull, 0x0000000100000001ull), 0},
      {make(1, 0), 3, make(0, 0x5555555555555555ull), 1},
      {make(0xFFFFFFFFull, 0), 0x10000u, make(0xFFFF, 0xFFFF000000000000ull), 0},
      // 10^32 / 10^9
      {make(0x4EE2D6D415Bull, 0x85ACEF8100000000ull), 1000000000u, make(0x152D, 0x02C7E14AF6800000ull), 0},
  };
  for (const auto& c : cases) {
    u128::DivRem dr = c.n.div_rem_u32(c.d);
    EXPECT_EQ(parts(dr.quotient), parts(c.q)) << c.n.hi << ":" << c.n.lo << " / " << c.d;
    EXPECT_EQ(dr.remainder, c.r) << c.n.hi << ":" << c.n.lo << " % " << c.d;
  }

  std::mt19937_64 rng(32);
  for (int i = 0; i < 20000; ++i) {
    u128 n = make(rng() >> (rng() % 64), rng());
    uint32_t d = static_cast<uint32_t>(rng() >> (rng() % 32 + 32));
    // The shift above leaves between 1 and 32 bits, and these can all be 0, which is no divisor.
    if (d == 0) d = 1;
    u128::DivRem dr = n.div_rem_u32(d);
    // A remainder below d, together with quotient * d + remainder giving n back, is the definition
    // of the division, so no reference divider is needed.
    ASSERT_LT(dr.remainder, d);
    ASSERT_EQ(parts(dr.quotient * d + dr.remainder), parts(n)) << n.hi << ":" << n.lo << " / " << d;
  }
}

TEST(I128, SignAndMagnitude) {
  // The magnitude is unsigned because that of the minimum, 2^127, is one more than i128 can hold.
  // The last row is -2^64: its low half is 0, so negating it must carry into the high half.
  const struct {
    i128 v;
    bool negative;
    u128 magnitude;
  } cases[] = {
      {i128(0), false, 0},
      {i128(5), false, 5},
      {i128(-5), true, 5},
      {i128(-1), true, 1},
      {i128(INT64_MIN), true, u128(1ull << 63)},
      {i128(INT64_MAX), false, u128(INT64_MAX)},
      {i128::max(), false, make(0x7FFFFFFFFFFFFFFFull, kMax64)},
      {i128::min(), true, make(1ull << 63, 0)},
      {i128::from_bits(make(kMax64, 0)), true, make(1, 0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.is_negative(), c.negative) << c.v.bits.hi << ":" << c.v.bits.lo;
    EXPECT_EQ(parts(c.v.unsigned_abs()), parts(c.magnitude)) << c.v.bits.hi << ":" << c.v.bits.lo;
  }
  // Widening from 64 bits sign-extends.
  EXPECT_EQ(parts(i128(-1).bits), parts(u128::max()));
  // The sign fills the high half with ones, while the low half keeps the 64-bit pattern.
  EXPECT_EQ(parts(i128(INT64_MIN).bits), parts(make(kMax64, 1ull << 63)));
}

}  // namespace
}  // namespace vesk_test
