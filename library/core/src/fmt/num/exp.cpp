/*
 * Writes an unsigned magnitude in scientific notation, with its sign passed alongside. The decimal
 * digits land at the end of a stack buffer, are trimmed or rounded there, and are then copied with
 * point and exponent into a second buffer that goes to the formatter for padding. The three entry
 * points share one template and differ only in the width of the magnitude.
 */
#include "core/src/fmt/num/exp.h"

#include "core/src/fmt/num/decimal.h"
#include "core/src/num/imp/fmt.h"

namespace vesk::core::fmt::num::imp {

namespace {

using core::num::u128;

// Room for 39 digits, ".", "e" and a two-digit exponent.
constexpr usize BUF = 48;

usize write_digits(u32 n, u8* buf, usize end) { return fmt_u32(n, buf, end); }
usize write_digits(u64 n, u8* buf, usize end) { return fmt_u64(n, buf, end); }
usize write_digits(u128 n, u8* buf, usize end) { return fmt_u128(n, buf, end); }

// Rounds the digit string d[0, keep) up by one unit in its last place; returns
// true when the carry ran through every digit (99 -> 100).
bool round_up(u8* d, usize keep) {
  for (usize i = keep; i > 0; --i) {
    if (d[i - 1] != '9') {
      ++d[i - 1];
      return false;
    }
    d[i - 1] = '0';
  }
  // Every kept digit is 0 by now, so the leading 1 turns 99 into 10; the caller raises the
  // exponent to make up for the missing zero.
  d[0] = '1';
  return true;
}

template <class U>
Result exp_digits(U n, bool is_nonnegative, bool upper, Formatter& f) {
  u8 digits[40];
  usize start = write_digits(n, digits, sizeof digits);
  u8* d = digits + start;
  usize len = sizeof digits - start;
  usize exponent = len - 1;
  usize fraction = exponent;  // digits after the point
  usize added_zeros = 0;

  option::Option<u16> precision = f.precision();
  // The loop stops before d[0], so 0 stays 0e0, while 1500 goes from three fraction digits to one
  // and gives 1.5e3.
  if (precision.is_none()) {
    while (fraction > 0 && d[fraction] == '0') --fraction;
  } else if (precision.value() >= fraction) {
    // The zeros are only counted, since a u16 precision can ask for far more of them than text can
    // hold.
    added_zeros = precision.value() - fraction;
  } else {
    usize keep = precision.value() + 1;
    // Half to even on the removed digits d[keep, len).
    u8 first = d[keep];
    bool rest_nonzero = false;
    for (usize i = keep + 1; i < len; ++i) rest_nonzero = rest_nonzero || d[i] != '0';
    // With precision 1, 125 is an exact tie after an even 2 and gives 1.2e2, while 135 ties after
    // an odd 3 and gives 1.4e2.
    bool up = first > '5' || (first == '5' && (rest_nonzero || (d[keep - 1] - '0') % 2 == 1));
    if (up && round_up(d, keep)) ++exponent;  // one more digit: the last one (a 0) drops out
    fraction = precision.value();
  }

  u8 text[BUF];
  usize n_text = 0;
  text[n_text++] = d[0];
  // Added zeros need the point too: 5 with precision 2 is "5." here, and the zeros follow as a
  // part of their own.
  if (fraction + added_zeros > 0) {
    text[n_text++] = '.';
    for (usize i = 1; i <= fraction; ++i) text[n_text++] = d[i];
  }
  usize mantissa_len = n_text;
  text[n_text++] = upper ? 'E' : 'e';
  u8 exp_buf[4];
  usize exp_start = fmt_u32(static_cast<u32>(exponent), exp_buf, sizeof exp_buf);
  for (usize i = exp_start; i < sizeof exp_buf; ++i) text[n_text++] = exp_buf[i];

  if (added_zeros == 0) return f.pad_integral(is_nonnegative, "", Str::from_utf8_unchecked(text, n_text));

  using core::num::imp::fmt::Part;
  Part parts[3] = {Part::copy(Str::from_utf8_unchecked(text, mantissa_len)), Part::zero(added_zeros),
                   Part::copy(Str::from_utf8_unchecked(text + mantissa_len, n_text - mantissa_len))};
  Str sign = !is_nonnegative ? Str("-") : f.sign_plus() ? Str("+") : Str();
  return f.pad_formatted_parts(core::num::imp::fmt::Formatted{sign, parts, 3});
}

}  // namespace

Result exp_u32(u32 n, bool is_nonnegative, bool upper, Formatter& f) {
  return exp_digits(n, is_nonnegative, upper, f);
}
Result exp_u64(u64 n, bool is_nonnegative, bool upper, Formatter& f) {
  return exp_digits(n, is_nonnegative, upper, f);
}
Result exp_u128(u128 n, bool is_nonnegative, bool upper, Formatter& f) {
  return exp_digits(n, is_nonnegative, upper, f);
}

}  // namespace vesk::core::fmt::num::imp
