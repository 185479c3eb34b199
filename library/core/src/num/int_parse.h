// Integer parsing in any radix from 2 to 36: an optional sign ("-" only for
// signed types), then digits; errors name the first failure in reading order.
#pragma once

#include <limits>
#include <type_traits>

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/primitive.h"
#include "core/src/result/result.h"
#include "core/src/str/str.h"

namespace vesk::core::num {

// from_ascii_radix yields the first four kinds; it has no path that returns Zero or
// NotAPowerOfTwo.
enum class IntErrorKind : u8 {
  Empty = 0,
  InvalidDigit = 1,
  PosOverflow = 2,
  NegOverflow = 3,
  Zero = 4,
  NotAPowerOfTwo = 5
};

struct ParseIntError {
  IntErrorKind kind;
  friend constexpr bool operator==(ParseIntError, ParseIntError) = default;
};

// Panics "from_ascii_radix: radix must lie in the range `[2, 36]` - found {radix}".
[[noreturn]] VESK_EXPORT void from_ascii_radix_panic(u32 radix);

namespace detail {
// Setting bit 0x20 folds upper case onto lower case, so 'F' and 'f' both give 15. Any other byte
// gives 36, which is at least as large as every permitted radix and so fails the caller's d >=
// radix test.
constexpr u32 digit_value(u8 c) {
  if (c >= '0' && c <= '9') return c - '0';
  u8 lower = c | 0x20;
  if (lower >= 'a' && lower <= 'z') return lower - 'a' + 10;
  return 36;
}
}  // namespace detail

template <class T>
Result<T, ParseIntError> from_ascii_radix(const u8* s, usize len, u32 radix) {
  static_assert(::std::is_integral_v<T>);
  constexpr bool is_signed = ::std::is_signed_v<T>;
  if (radix < 2 || radix > 36) from_ascii_radix_panic(radix);
  if (len == 0) return Err(ParseIntError{IntErrorKind::Empty});
  bool negative = false;
  // A lone sign is an invalid digit, not an empty string. Checking here also ensures that a digit
  // remains once a sign is stripped.
  if (len == 1 && (s[0] == '+' || s[0] == '-')) return Err(ParseIntError{IntErrorKind::InvalidDigit});
  if (s[0] == '+') {
    ++s;
    --len;
  } else if (is_signed && s[0] == '-') {
    // For unsigned types this branch is not taken: the '-' stays in the input and is rejected as a
    // digit.
    negative = true;
    ++s;
    --len;
  }
  T result = 0;
  // Few enough digits cannot overflow: no checks.
  if (radix <= 16 && len <= sizeof(T) * 2 - (is_signed ? 1 : 0)) {
    // A hex digit carries 4 bits, so u8 takes two digits here ("ff" is 255) and i8 only one, as
    // its top bit is the sign.
    for (usize i = 0; i < len; ++i) {
      u32 d = detail::digit_value(s[i]);
      if (d >= radix) return Err(ParseIntError{IntErrorKind::InvalidDigit});
      // Negative numbers are built downwards by subtracting each digit, as in the checked loop.
      result = static_cast<T>(result * static_cast<T>(radix) +
                              (negative ? -static_cast<T>(d) : static_cast<T>(d)));
    }
    return Ok(result);
  }
  IntErrorKind overflow = negative ? IntErrorKind::NegOverflow : IntErrorKind::PosOverflow;
  for (usize i = 0; i < len; ++i) {
    T scaled;
    // The overflow is only recorded here, because a bad digit at this position takes precedence:
    // for u8 in radix 10, "30x" reports InvalidDigit although 30 * 10 already exceeds 255, while
    // "300" reports PosOverflow.
    bool mul_overflow = __builtin_mul_overflow(result, static_cast<T>(radix), &scaled);
    u32 d = detail::digit_value(s[i]);
    if (d >= radix) return Err(ParseIntError{IntErrorKind::InvalidDigit});
    if (mul_overflow) return Err(ParseIntError{overflow});
    // Subtracting lets the minimum parse without passing through its unrepresentable absolute
    // value: i8 "-128" goes -1, -12, -128. For u8, "256" reaches 250 and then fails on adding 6.
    bool add_overflow = negative ? __builtin_sub_overflow(scaled, static_cast<T>(d), &result)
                                 : __builtin_add_overflow(scaled, static_cast<T>(d), &result);
    if (add_overflow) return Err(ParseIntError{overflow});
  }
  return Ok(result);
}

template <class T>
Result<T, ParseIntError> from_str_radix(Str s, u32 radix) {
  return from_ascii_radix<T>(s.bytes(), s.len(), radix);
}

}  // namespace vesk::core::num

namespace vesk::core::fmt {
// The kind's message ("invalid digit found in string", ...), padded.
template <>
struct Display<::vesk::core::num::ParseIntError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::core::num::ParseIntError& self, Formatter& f) { return fmt(&self, &f); }
};
// ParseIntError { kind: InvalidDigit }.
template <>
struct Debug<::vesk::core::num::ParseIntError> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::core::num::ParseIntError& self, Formatter& f) { return fmt(&self, &f); }
};
// The kind's name.
template <>
struct Debug<::vesk::core::num::IntErrorKind> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::core::num::IntErrorKind& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
