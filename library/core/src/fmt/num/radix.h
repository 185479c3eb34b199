// Digits in radix 16, 8 and 2 of an unsigned value: the low bits from the
// alphabet, shifted right, until nothing is left (0 gives one "0").
#pragma once

#include "core/src/num/int128.h"
#include "core/src/primitive.h"

namespace vesk::core::fmt::num::imp {

inline constexpr char LOWER_HEX[] = "0123456789abcdef";
inline constexpr char UPPER_HEX[] = "0123456789ABCDEF";

// "00" "01" ... "ff": two hexadecimal digits per byte value, in both cases.
struct HexPairs {
  char lower[512];
  char upper[512];
};
inline constexpr HexPairs HEX_PAIRS = [] {
  HexPairs t{};
  for (u32 v = 0; v < 256; ++v) {
    t.lower[2 * v] = LOWER_HEX[v >> 4];
    t.lower[2 * v + 1] = LOWER_HEX[v & 15];
    t.upper[2 * v] = UPPER_HEX[v >> 4];
    t.upper[2 * v + 1] = UPPER_HEX[v & 15];
  }
  return t;
}();

template <u32 Bits>
[[gnu::always_inline]] inline usize fmt_radix_u32(u32 x, const char* alphabet, u8* buf, usize end) {
  usize pos = end;
  if constexpr (Bits == 4) {
    // Hexadecimal: a byte (two digits) per table lookup.
    const char* pairs = alphabet == UPPER_HEX ? HEX_PAIRS.upper : HEX_PAIRS.lower;
    while (x > 0xFF) {
      pos -= 2;
      __builtin_memcpy(buf + pos, pairs + 2 * (x & 0xFF), 2);
      x >>= 8;
    }
    if (x > 0xF) {
      pos -= 2;
      __builtin_memcpy(buf + pos, pairs + 2 * x, 2);
    } else {
      buf[--pos] = static_cast<u8>(alphabet[x]);
    }
    return pos;
  }
  do {
    buf[--pos] = static_cast<u8>(alphabet[x & ((1u << Bits) - 1)]);
    x >>= Bits;
  } while (x != 0);
  return pos;
}

template <u32 Bits>
usize fmt_radix_u64(u64 x, const char* alphabet, u8* buf, usize end) {
  if constexpr (32 % Bits == 0) {
    // Whole digits in each half: the low half as exactly 32 / Bits digits.
    u32 high = static_cast<u32>(x >> 32);
    if (high == 0) return fmt_radix_u32<Bits>(static_cast<u32>(x), alphabet, buf, end);
    u32 low = static_cast<u32>(x);
    for (u32 i = 0; i < 32 / Bits; ++i) {
      buf[--end] = static_cast<u8>(alphabet[low & ((1u << Bits) - 1)]);
      low >>= Bits;
    }
    return fmt_radix_u32<Bits>(high, alphabet, buf, end);
  } else {
    usize pos = end;
    do {
      buf[--pos] = static_cast<u8>(alphabet[static_cast<u32>(x) & ((1u << Bits) - 1)]);
      x >>= Bits;
    } while (x != 0);
    return pos;
  }
}

template <u32 Bits>
usize fmt_radix_u128(core::num::u128 x, const char* alphabet, u8* buf, usize end) {
  if (x.hi == 0) return fmt_radix_u64<Bits>(x.lo, alphabet, buf, end);
  usize pos = end;
  do {
    buf[--pos] = static_cast<u8>(alphabet[static_cast<u32>(x.lo) & ((1u << Bits) - 1)]);
    x = x >> Bits;
  } while (!(x == core::num::u128()));
  return pos;
}

}  // namespace vesk::core::fmt::num::imp
