// Decimal digit writers. Each takes the value, a buffer and an end position,
// writes the digits backwards ending there, and returns the start position.
// No division by a variable: 32-bit values divide by the constants 10000 and
// 100 (multiplications), two digits per table lookup; 64-bit values are split
// by 10^8 with a reciprocal multiplication into 32-bit pieces, and 128-bit
// values by 10^16, so the 64-bit division routine is never called.
#pragma once

#include "core/src/num/int128.h"
#include "core/src/primitive.h"

namespace vesk::core::fmt::num::imp {

// "00" "01" ... "99": the pair for v at 2v, the single digit d at 2d + 1.
inline constexpr char DEC_DIGITS_LUT[201] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline void write_pair(u8* at, u32 v) { __builtin_memcpy(at, DEC_DIGITS_LUT + 2 * v, 2); }

// Four digits of v < 10000, with leading zeros; quad / 100 in 16-bit arithmetic.
inline void write_quad(u8* at, u32 quad) {
  u32 hi = ((quad >> 2) * 5243) >> 17;
  write_pair(at, hi);
  write_pair(at + 2, quad - hi * 100);
}

// Exactly eight digits of v < 10^8, with leading zeros.
inline void write_eight(u8* at, u32 v) {
  u32 hi = v / 10000;
  write_quad(at, hi);
  write_quad(at + 4, v - hi * 10000);
}

// The digits of a 32-bit value (also 8-bit, 16-bit and pointer-sized ones).
[[gnu::always_inline]] inline usize fmt_u32(u32 n, u8* buf, usize end) {
  usize pos = end;
  while (n > 999) {
    u32 quad = n % 10000;
    n /= 10000;
    pos -= 4;
    write_quad(buf + pos, quad);
  }
  if (n > 9) {
    pos -= 2;
    write_pair(buf + pos, n % 100);
    n /= 100;
  }
  if (n != 0 || pos == end) buf[--pos] = static_cast<u8>(DEC_DIGITS_LUT[2 * n + 1]);
  return pos;
}

// floor(n / 10^8) for every 64-bit n: n >> 8 (10^8 = 2^8 * 390625) times
// ceil(2^82 / 390625), high 64 bits, shifted right by 18. The rounding error of
// the reciprocal times n >> 8 (below 2^56) stays under 2^82, so it is exact.
inline constexpr u64 RECIP_390625 =
    core::num::u128::from_parts(1u << 18, 0).div_rem_u32(390625).quotient.lo + 1;

inline u64 div_1e8(u64 n) { return core::num::u128::mul_64x64(n >> 8, RECIP_390625).hi >> 18; }

// The digits of a 64-bit value: up to three 32-bit pieces of 8, 8 and 4 digits.
[[gnu::always_inline]] inline usize fmt_u64(u64 n, u8* buf, usize end) {
  if (n <= 0xFFFFFFFFu) return fmt_u32(static_cast<u32>(n), buf, end);
  u64 q = div_1e8(n);
  write_eight(buf + end - 8, static_cast<u32>(n - q * 100000000));
  end -= 8;
  if (q <= 0xFFFFFFFFu) return fmt_u32(static_cast<u32>(q), buf, end);
  u64 q2 = div_1e8(q);
  write_eight(buf + end - 8, static_cast<u32>(q - q2 * 100000000));
  return fmt_u32(static_cast<u32>(q2), buf, end - 8);
}

// Exactly sixteen digits of v < 10^16, with leading zeros.
inline void write_sixteen(u8* at, u64 v) {
  u64 hi = div_1e8(v);
  write_eight(at, static_cast<u32>(hi));
  write_eight(at + 8, static_cast<u32>(v - hi * 100000000));
}

// floor(n / 10^16) for every 128-bit n: the high 128 bits of the 256-bit
// product n * ceil(2^179 / 10^16), shifted right by 51.
struct DivRem1e16 {
  core::num::u128 quotient;
  u64 remainder;
};
DivRem1e16 div_rem_1e16(core::num::u128 n);

// The digits of a 128-bit value: split by 10^16 at most twice, each remainder
// written as exactly 16 digits; the head continues as a 64-bit value.
usize fmt_u128(core::num::u128 n, u8* buf, usize end);

}  // namespace vesk::core::fmt::num::imp
