/*
 * Turns 32-bit and 64-bit integers into decimal digits in a stack buffer and leaves sign, width
 * and fill to pad_integral.
 */
#include "core/src/fmt/num.h"

namespace vesk::core::fmt {

namespace {

// Writes the decimal digits of n, ending at `end`; returns the first digit.
char* decimal_digits(u64 n, char* end) {
  char* p = end;
  // Nine digits fit in a u32, and all nine are written since zeros inside the number count:
  // 5000000007 gives 000000007 here and 5 after the loop.
  while (n >= 1000000000) {
    u32 low = static_cast<u32>(n % 1000000000);
    n /= 1000000000;
    for (int i = 0; i < 9; ++i) {
      *--p = static_cast<char>('0' + low % 10);
      low /= 10;
    }
  }
  u32 rest = static_cast<u32>(n);
  // The body runs once even when rest is 0, so the value zero still gives one digit.
  do {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  return p;
}

Result fmt_u64(u64 magnitude, bool nonnegative, Formatter& f) {
  // The largest u64 has 20 digits; the sign travels separately as a flag.
  char buf[20];
  char* end = buf + sizeof buf;
  char* first = decimal_digits(magnitude, end);
  return f.pad_integral(nonnegative, "", Str(first, static_cast<usize>(end - first)));
}

}  // namespace

Result Display<unsigned int>::fmt(const unsigned int& self, Formatter& f) { return fmt_u64(self, true, f); }
Result Display<int>::fmt(const int& self, Formatter& f) {
  // Widening first and negating in unsigned arithmetic covers the smallest int: -2147483648 gives
  // 2147483648, which an int can't hold.
  u64 magnitude = self < 0 ? 0 - static_cast<u64>(static_cast<i64>(self)) : static_cast<u64>(self);
  return fmt_u64(magnitude, self >= 0, f);
}
Result Display<unsigned long long>::fmt(const unsigned long long& self, Formatter& f) {
  return fmt_u64(self, true, f);
}
Result Display<long long>::fmt(const long long& self, Formatter& f) {
  // Unsigned negation wraps by definition, so the smallest value gives 2^63 without signed
  // overflow.
  u64 magnitude = self < 0 ? 0 - static_cast<u64>(self) : static_cast<u64>(self);
  return fmt_u64(magnitude, self >= 0, f);
}

}  // namespace vesk::core::fmt
