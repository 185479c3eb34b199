#include "core/src/fmt/num/decimal.h"

namespace vesk::core::fmt::num::imp {

namespace {

using core::num::u128;

constexpr u64 TEN_16 = 10000000000000000ull;

// ceil(2^179 / 10^16). Its excess over 2^179 / 10^16, times 10^16, is below
// 2^51, so for every n < 2^128 the product's rounding error stays below one
// unit of the shifted quotient: the division is exact.
constexpr u128 RECIP_1E16 = u128::from_parts(0x39a5652fb1137856ull, 0xd30baf9a1e626a6dull);

// The high 128 bits of the 256-bit product a * b.
constexpr u128 mul_high(u128 a, u128 b) {
  u128 ll = u128::mul_64x64(a.lo, b.lo);
  u128 lh = u128::mul_64x64(a.lo, b.hi);
  u128 hl = u128::mul_64x64(a.hi, b.lo);
  u128 hh = u128::mul_64x64(a.hi, b.hi);
  u128 mid = u128(ll.hi) + u128(lh.lo) + u128(hl.lo);
  return hh + u128(lh.hi) + u128(hl.hi) + u128(mid.hi);
}

static_assert(RECIP_390625 == 0xabcc77118461cefdull);

}  // namespace

DivRem1e16 div_rem_1e16(u128 n) {
  u128 q = mul_high(n, RECIP_1E16) >> 51;
  return DivRem1e16{q, (n - q * u128(TEN_16)).lo};
}

usize fmt_u128(u128 n, u8* buf, usize end) {
  if (n.hi == 0) return fmt_u64(n.lo, buf, end);
  DivRem1e16 first = div_rem_1e16(n);
  end -= 16;
  write_sixteen(buf + end, first.remainder);
  if (first.quotient < u128(TEN_16)) return fmt_u64(first.quotient.lo, buf, end);
  DivRem1e16 second = div_rem_1e16(first.quotient);
  end -= 16;
  write_sixteen(buf + end, second.remainder);
  // At most 7 digits remain: 2^128 < 10^39.
  return fmt_u32(static_cast<u32>(second.quotient.lo), buf, end);
}

}  // namespace vesk::core::fmt::num::imp
