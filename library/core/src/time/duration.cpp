#include "core/src/time/duration.h"

#include "core/src/fmt/formatter.h"
#include "core/src/fmt/num.h"
#include "core/src/panicking/panicking.h"

namespace vesk::core::time {

Duration Duration::new_(u64 secs, u32 nanos) {
  if (nanos < NANOS_PER_SEC) return Duration(secs, nanos);
  u64 total;
  if (__builtin_add_overflow(secs, static_cast<u64>(nanos / NANOS_PER_SEC), &total))
    panicking::panic("overflow in Duration::new");
  return Duration(total, nanos % NANOS_PER_SEC);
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
    bool round_up =
        fraction > half || (fraction == half && (pos > 0 ? (buf[pos - 1] - '0') % 2 == 1 : integer % 2 == 1));
    if (round_up) {
      usize i = pos;
      bool carry = true;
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
  usize unit_chars = unit == Str("\u00b5s") ? 2 : unit.len();
  usize visible = prefix.len() + unit_chars + int_text.len() + (shown > 0 ? 1 + field : 0);
  if (visible >= width.value()) return write_all();
  return f.padded(static_cast<u16>(width.value() - visible), Alignment::Left, write_all);
}

}  // namespace

Result Debug<time::Duration>::fmt(const time::Duration& self, Formatter& f) {
  Str prefix = f.sign_plus() ? Str("+") : Str();
  u64 secs = self.as_secs();
  u32 nanos = self.subsec_nanos();
  if (secs > 0) return fmt_decimal(f, secs, nanos, 100000000, prefix, "s");
  if (nanos >= 1000000) return fmt_decimal(f, nanos / 1000000, nanos % 1000000, 100000, prefix, "ms");
  if (nanos >= 1000) return fmt_decimal(f, nanos / 1000, nanos % 1000, 100, prefix, "\u00b5s");
  return fmt_decimal(f, nanos, 0, 1, prefix, "ns");
}

}  // namespace vesk::core::fmt
