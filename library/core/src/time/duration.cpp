/*
 * Turns floating-point seconds into a Duration by exact integer arithmetic, and writes a Duration
 * as decimal text. Both float widths are split into a mantissa and a binary exponent and meet in
 * from_binary, which does the single rounding to nanoseconds; the panicking forms wrap the Result
 * forms. For printing, the Debug code picks a unit by magnitude, and fmt_decimal rounds the digits
 * first, then measures the text for padding, then writes it.
 */
#include "core/src/time/duration.h"

#include <bit>

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/formatter.h"
#include "core/src/fmt/num.h"
#include "core/src/panicking/panicking.h"
#include "vesk/fmt/format_args.h"

namespace vesk::core::time {

using result::Err;
using result::Ok;
using FloatResult = result::Result<Duration, TryFromFloatSecsError>;

Duration Duration::new_(u64 secs, u32 nanos) {
  // Nanoseconds already in range skip the divisions. Otherwise a u32 carries at most 4 seconds:
  // new_(1, 2500000000) gives 3 s and 500000000 ns.
  if (nanos < NANOS_PER_SEC) return Duration(secs, nanos);
  u64 total;
  if (__builtin_add_overflow(secs, static_cast<u64>(nanos / NANOS_PER_SEC), &total))
    panicking::panic("overflow in Duration::new");
  return Duration(total, nanos % NANOS_PER_SEC);
}

namespace {

constexpr TryFromFloatSecsError NEGATIVE{TryFromFloatSecsError::Kind::Negative};
constexpr TryFromFloatSecsError OVERFLOW_OR_NAN{TryFromFloatSecsError::Kind::OverflowOrNan};

// The Duration nearest to mantissa * 2^exp seconds (mantissa below 2^53), ties
// to even.
FloatResult from_binary(u64 mantissa, i32 exp) {
  if (mantissa == 0) return Ok(Duration::zero());
  if (exp >= 0) {
    // The exp > 0 test keeps the shift count below 64, since shifting a u64 by 64 is undefined. A
    // mantissa of 2^52 fits with exp 11 (2^63) but fails with exp 12.
    if (exp >= 64 || (exp > 0 && (mantissa >> (64 - exp)) != 0)) return Err(OVERFLOW_OR_NAN);
    return Ok(Duration::from_secs(mantissa << exp));
  }
  u32 shift = static_cast<u32>(-exp);
  // fraction * 10^9 is below 2^83, so past this shift it is under half a
  // nanosecond.
  if (shift > 84) return Ok(Duration::zero());
  // From shift 64 on, the mantissa is all fraction, and the u64 shifts would be undefined. For 1.5
  // the mantissa is 3 * 2^51 and the shift 52, so secs is 1 and fraction 2^51, which scales to
  // 500000000 ns.
  u64 secs = shift < 64 ? mantissa >> shift : 0;
  u64 fraction = shift < 64 ? mantissa & ((u64{1} << shift) - 1) : mantissa;
  // nanos = fraction * 10^9 / 2^shift, exactly: quotient and remainder.
  num::u128 scaled = num::u128::mul_64x64(fraction, NANOS_PER_SEC);
  num::u128 quotient = scaled >> shift;
  num::u128 remainder = scaled - (quotient << shift);
  num::u128 half = num::u128(1) << (shift - 1);
  u32 nanos = static_cast<u32>(quotient.lo);
  // 2^-10 s is 976562.5 ns, a tie that stays at the even 976562; 3 * 2^-10 s is 2929687.5 ns and
  // goes up to 2929688.
  if (remainder > half || (remainder == half && (nanos & 1) != 0)) ++nanos;
  // Rounding up can complete a second: 0.9999999999 becomes 1 s and 0 ns.
  if (nanos == NANOS_PER_SEC) {
    if (secs == ~u64{0}) return Err(OVERFLOW_OR_NAN);
    ++secs;
    nanos = 0;
  }
  return Ok(Duration::new_(secs, nanos));
}

[[noreturn]] void float_secs_failed(TryFromFloatSecsError error) {
  static constexpr panic::Location location{"library/core/src/time.vk", 1015, 23};
  panicking::panic_fmt(vesk::fmt::format_args<"{}">(error), location);
}

}  // namespace

// The sign is tested as a comparison, so minus zero and negative NaN are not
// negative; the bits then give the value as mantissa * 2^exponent.
FloatResult Duration::try_from_secs_f64(double secs) {
  if (secs < 0.0) return Err(NEGATIVE);
  u64 bits = ::std::bit_cast<u64>(secs);
  // The mask drops the sign bit, so minus zero goes on as plain zero.
  u32 biased = static_cast<u32>(bits >> 52) & 0x7FF;
  u64 mantissa = bits & ((u64{1} << 52) - 1);
  if (biased == 0x7FF) return Err(OVERFLOW_OR_NAN);
  // Subnormals have no implicit leading bit and share one exponent. Normal values get the bit back
  // below, and 1075 is the bias 1023 plus the 52 mantissa bits: 1.0 becomes 2^52 * 2^-52.
  if (biased == 0) return from_binary(mantissa, -1074);
  return from_binary(mantissa | (u64{1} << 52), static_cast<i32>(biased) - 1075);
}

FloatResult Duration::try_from_secs_f32(float secs) {
  if (secs < 0.0f) return Err(NEGATIVE);
  u32 bits = ::std::bit_cast<u32>(secs);
  u32 biased = (bits >> 23) & 0xFF;
  u64 mantissa = bits & ((u32{1} << 23) - 1);
  if (biased == 0xFF) return Err(OVERFLOW_OR_NAN);
  if (biased == 0) return from_binary(mantissa, -149);
  // Here 150 is the bias 127 plus 23 mantissa bits, so 0.5f becomes 2^23 * 2^-24.
  return from_binary(mantissa | (u64{1} << 23), static_cast<i32>(biased) - 150);
}

Duration Duration::from_secs_f64(double secs) {
  FloatResult r = try_from_secs_f64(secs);
  if (r.is_err()) float_secs_failed(r.error());
  return r.value();
}

Duration Duration::from_secs_f32(float secs) {
  FloatResult r = try_from_secs_f32(secs);
  if (r.is_err()) float_secs_failed(r.error());
  return r.value();
}

}  // namespace vesk::core::time

namespace vesk::core::fmt {

namespace {

// The decimal form of integer.fraction (fraction / (10 * divisor) of a unit),
// with the unit after it.
Result fmt_decimal(Formatter& f, u64 integer, u32 fraction, u32 divisor, Str prefix, Str unit) {
  option::Option<u16> precision = f.precision();
  usize max_digits = precision.is_some() && precision.value() < 9 ? precision.value() : 9;
  char buf[9] = {'0', '0', '0', '0', '0', '0', '0', '0', '0'};
  usize pos = 0;
  // Needs fraction below 10 * divisor, so that each quotient is one digit. Stopping at zero leaves
  // out trailing zeros, and also ends the loop before a divisor of 0 could be used.
  while (fraction > 0 && pos < max_digits) {
    buf[pos] = static_cast<char>('0' + fraction / divisor);
    fraction %= divisor;
    divisor /= 10;
    ++pos;
  }

  bool overflowed = false;
  if (fraction > 0) {
    // Half to even on what was cut off; with no digit written the integer
    // part decides the tie.
    u64 half = u64{divisor} * 5;
    // With precision 1, 1.25 s leaves a tie after the digit 2 and stays 1.2, while 1.35 s becomes
    // 1.4. With precision 0, 2.5 s gives 2.
    bool round_up =
        fraction > half || (fraction == half && (pos > 0 ? (buf[pos - 1] - '0') % 2 == 1 : integer % 2 == 1));
    if (round_up) {
      usize i = pos;
      bool carry = true;
      // The carry runs left through nines and may reach the integer: 1.999 s with precision 2
      // turns 99 into 00 and prints 2.00.
      while (carry && i > 0) {
        --i;
        if (buf[i] < '9') {
          ++buf[i];
          carry = false;
        } else {
          buf[i] = '0';
        }
      }
      if (carry) {
        if (integer == ~u64{0})
          overflowed = true;
        else
          ++integer;
      }
    }
  }

  usize shown = precision.is_some() ? (precision.value() < 9 ? precision.value() : 9) : pos;
  usize field = precision.is_some() ? precision.value() : pos;  // fraction characters incl. zeros past 9

  NumBuffer digits;
  // The rounded-up integer is then 2^64, which no u64 holds, so its digits are given as text.
  Str int_text = overflowed ? Str("18446744073709551616")
                            : num::format_into(static_cast<unsigned long long>(integer), digits);

  auto write_all = [&]() -> Result {
    if (!prefix.is_empty()) VESK_TRY_FMT(f.write_str(prefix));
    VESK_TRY_FMT(f.write_str(int_text));
    if (shown > 0) {
      VESK_TRY_FMT(f.write_char(U'.'));
      VESK_TRY_FMT(f.write_str(Str(buf, shown)));
      for (usize i = shown; i < field; ++i) VESK_TRY_FMT(f.write_char(U'0'));
    }
    return f.write_str(unit);
  };

  option::Option<u16> width = f.width();
  if (width.is_none()) return write_all();
  // Width counts characters, and the micro sign takes two bytes in UTF-8.
  usize unit_chars = unit == Str("\u00b5s") ? 2 : unit.len();
  usize visible = prefix.len() + unit_chars + int_text.len() + (shown > 0 ? 1 + field : 0);
  if (visible >= width.value()) return write_all();
  return f.padded(static_cast<u16>(width.value() - visible), Alignment::Left, write_all);
}

}  // namespace

Result Display<time::TryFromFloatSecsError>::fmt(const void* value, Formatter* f) {
  const time::TryFromFloatSecsError& self = *static_cast<const time::TryFromFloatSecsError*>(value);
  return f->pad(self.kind == time::TryFromFloatSecsError::Kind::Negative
                    ? Str("cannot convert float seconds to Duration: value is negative")
                    : Str("cannot convert float seconds to Duration: value is either too big or NaN"));
}

namespace {
// Gives the kind a Debug form that is the bare name, without quotes.
struct KindName {
  Str name;
};
}  // namespace

template <>
struct Debug<KindName> {
  static Result fmt(const KindName& self, Formatter& f) { return f.write_str(self.name); }
};

Result Debug<time::TryFromFloatSecsError>::fmt(const void* value, Formatter* f) {
  const time::TryFromFloatSecsError& self = *static_cast<const time::TryFromFloatSecsError*>(value);
  KindName kind{self.kind == time::TryFromFloatSecsError::Kind::Negative ? Str("Negative")
                                                                         : Str("OverflowOrNan")};
  return f->debug_struct("TryFromFloatSecsError").field("kind", kind).finish();
}

Result Debug<time::Duration>::fmt(const void* value, Formatter* f) {
  const time::Duration& self = *static_cast<const time::Duration*>(value);
  Str prefix = f->sign_plus() ? Str("+") : Str();
  u64 secs = self.as_secs();
  u32 nanos = self.subsec_nanos();
  // The divisor is a tenth of the unit in nanoseconds: 1500000 ns splits into 1 and 500000 with
  // divisor 100000, giving 1.5ms. The unit is fixed before rounding, so 999999999 ns with
  // precision 0 prints 1000ms.
  if (secs > 0) return fmt_decimal(*f, secs, nanos, 100000000, prefix, "s");
  if (nanos >= 1000000) return fmt_decimal(*f, nanos / 1000000, nanos % 1000000, 100000, prefix, "ms");
  if (nanos >= 1000) return fmt_decimal(*f, nanos / 1000, nanos % 1000, 100, prefix, "\u00b5s");
  return fmt_decimal(*f, nanos, 0, 1, prefix, "ns");
}

}  // namespace vesk::core::fmt
