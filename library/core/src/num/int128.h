// The 128-bit integer types. The target has no native 128-bit arithmetic, so
// they are pairs of 64-bit halves, low half first (little-endian), aligned to
// 16 bytes. Signed values are two's complement over the same bits.
#pragma once

#include "core/src/primitive.h"

namespace vesk::core::num {

struct alignas(16) u128 {
  u64 lo = 0;
  u64 hi = 0;

  constexpr u128() = default;
  constexpr u128(u64 value) : lo(value), hi(0) {}
  static constexpr u128 from_parts(u64 high, u64 low) {
    u128 v;
    v.hi = high;
    v.lo = low;
    return v;
  }
  static constexpr u128 max() { return from_parts(~u64{0}, ~u64{0}); }

  friend constexpr bool operator==(u128 a, u128 b) { return a.lo == b.lo && a.hi == b.hi; }
  friend constexpr bool operator<(u128 a, u128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
  friend constexpr bool operator>(u128 a, u128 b) { return b < a; }
  friend constexpr bool operator<=(u128 a, u128 b) { return !(b < a); }
  friend constexpr bool operator>=(u128 a, u128 b) { return !(a < b); }

  friend constexpr u128 operator+(u128 a, u128 b) {
    u64 low = a.lo + b.lo;
    return from_parts(a.hi + b.hi + (low < a.lo ? 1 : 0), low);
  }
  friend constexpr u128 operator-(u128 a, u128 b) {
    return from_parts(a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo);
  }
  constexpr u128 operator-() const { return u128() - *this; }
  constexpr u128 operator~() const { return from_parts(~hi, ~lo); }
  friend constexpr u128 operator&(u128 a, u128 b) { return from_parts(a.hi & b.hi, a.lo & b.lo); }
  friend constexpr u128 operator|(u128 a, u128 b) { return from_parts(a.hi | b.hi, a.lo | b.lo); }
  friend constexpr u128 operator<<(u128 a, u32 n) {
    if (n == 0) return a;
    if (n >= 64) return from_parts(n >= 128 ? 0 : a.lo << (n - 64), 0);
    return from_parts((a.hi << n) | (a.lo >> (64 - n)), a.lo << n);
  }
  friend constexpr u128 operator>>(u128 a, u32 n) {
    if (n == 0) return a;
    if (n >= 64) return from_parts(0, n >= 128 ? 0 : a.hi >> (n - 64));
    return from_parts(a.hi >> n, (a.lo >> n) | (a.hi << (64 - n)));
  }
  // The low 128 bits of the product.
  friend constexpr u128 operator*(u128 a, u128 b) {
    u128 p = mul_64x64(a.lo, b.lo);
    p.hi += a.lo * b.hi + a.hi * b.lo;
    return p;
  }

  // The full 128-bit product of two 64-bit values, from four 32 x 32 -> 64
  // multiplications (one instruction each on this target).
  static constexpr u128 mul_64x64(u64 a, u64 b) {
    u32 a0 = static_cast<u32>(a), a1 = static_cast<u32>(a >> 32);
    u32 b0 = static_cast<u32>(b), b1 = static_cast<u32>(b >> 32);
    u64 p00 = mul_32x32(a0, b0), p01 = mul_32x32(a0, b1), p10 = mul_32x32(a1, b0), p11 = mul_32x32(a1, b1);
    u64 mid = (p00 >> 32) + static_cast<u32>(p01) + static_cast<u32>(p10);
    return from_parts(p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | static_cast<u32>(p00));
  }
  static constexpr u64 mul_32x32(u32 a, u32 b) { return static_cast<u64>(a) * b; }

  // Quotient and remainder by a 32-bit divisor (long division by 32-bit limbs).
  struct DivRem;
  constexpr DivRem div_rem_u32(u32 divisor) const;
};

struct u128::DivRem {
  u128 quotient;
  u32 remainder;
};

constexpr u128::DivRem u128::div_rem_u32(u32 divisor) const {
  u32 limbs[4] = {static_cast<u32>(hi >> 32), static_cast<u32>(hi), static_cast<u32>(lo >> 32),
                  static_cast<u32>(lo)};
  u64 rem = 0;
  for (u32& limb : limbs) {
    u64 cur = (rem << 32) | limb;
    limb = static_cast<u32>(cur / divisor);
    rem = cur % divisor;
  }
  return DivRem{from_parts((u64{limbs[0]} << 32) | limbs[1], (u64{limbs[2]} << 32) | limbs[3]),
                static_cast<u32>(rem)};
}

struct alignas(16) i128 {
  u128 bits;

  constexpr i128() = default;
  constexpr i128(i64 value) : bits(u128::from_parts(value < 0 ? ~u64{0} : 0, static_cast<u64>(value))) {}
  static constexpr i128 from_bits(u128 bits) {
    i128 v;
    v.bits = bits;
    return v;
  }
  static constexpr i128 min() { return from_bits(u128::from_parts(u64{1} << 63, 0)); }
  static constexpr i128 max() { return from_bits(u128::from_parts(~(u64{1} << 63), ~u64{0})); }

  constexpr bool is_negative() const { return (bits.hi >> 63) != 0; }
  // |value| as unsigned; exact for the minimum value.
  constexpr u128 unsigned_abs() const { return is_negative() ? -bits : bits; }

  friend constexpr bool operator==(i128 a, i128 b) { return a.bits == b.bits; }
};

static_assert(sizeof(u128) == 16 && alignof(u128) == 16);
static_assert(sizeof(i128) == 16 && alignof(i128) == 16);

}  // namespace vesk::core::num

namespace vesk {
using core::num::i128;
using core::num::u128;
}  // namespace vesk
