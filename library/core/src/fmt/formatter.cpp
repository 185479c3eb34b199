/*
 * Applies width, precision, fill and alignment to text and integers on their way to the sink. pad
 * and pad_integral measure the content first, then either write it as it is or give the missing
 * count to padded, which has split_padding divide it and write_fill write each side. Sign-aware
 * zero padding of integers takes its own path, because there the fill goes inside the content.
 */
#include "core/src/fmt/formatter.h"

#include "core/src/str/count.h"

namespace vesk::core::fmt {

Formatter::Padding Formatter::split_padding(u16 n, Alignment default_align) const {
  Alignment a = default_align;
  u32 bits = (options_.flags & flags::ALIGN_MASK) >> flags::ALIGN_SHIFT;
  // The value 3 means that no alignment was given, so the caller's default stays.
  if (bits != 3) a = static_cast<Alignment>(bits);
  u16 pre = 0;
  switch (a) {
    case Alignment::Left:
      pre = 0;
      break;
    case Alignment::Right:
      pre = n;
      break;
    case Alignment::Center:
      // For n = 5 this puts 2 before the content and leaves 3 for after it.
      pre = static_cast<u16>(n / 2);
      break;
  }
  return Padding{pre, static_cast<u16>(n - pre)};
}

Result Formatter::write_fill(u16 count) {
  char32_t fill = options_.get_fill();
  for (u16 i = 0; i < count; ++i) VESK_TRY_FMT(buf_.write_char(fill));
  return Result::Ok;
}

Result Formatter::pad(str::Str text) {
  u32 f = options_.flags;
  if ((f & (flags::WIDTH | flags::PRECISION)) == 0) return buf_.write_str(text);

  usize chars;
  if (f & flags::PRECISION) {
    // Walk at most `precision` characters, stepping by each lead byte.
    const u8* b = text.bytes();
    usize len = text.len();
    usize i = 0;
    chars = 0;
    // Precision counts characters while i counts bytes: cutting "héllo" at 2 steps 1 and then 2
    // bytes, so i ends at 3 and the slice keeps "hé".
    while (chars < options_.precision && i < len) {
      u8 lead = b[i];
      i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      ++chars;
    }
    // The step relies on the lead byte alone, so a text that ends in mid-sequence can carry i past
    // its end.
    if (i > len) i = len;
    text = text.slice_unchecked(0, i);
  } else if (text.len() < 16) {
    chars = str::count::char_count_general_case(text.bytes(), text.len());
  } else {
    chars = str::count::do_count_chars(text);
  }

  if (chars >= options_.width) return buf_.write_str(text);
  return padded(static_cast<u16>(options_.width - chars), Alignment::Left,
                [&] { return buf_.write_str(text); });
}

namespace {

inline Result sign_and_prefix(DynWrite buf, char32_t sign, str::Str prefix) {
  if (sign != 0) VESK_TRY_FMT(buf.write_char(sign));
  if (!prefix.is_empty()) return buf.write_str(prefix);
  return Result::Ok;
}

}  // namespace

Result Formatter::write_prefix(char32_t sign, str::Str prefix) { return sign_and_prefix(buf_, sign, prefix); }

Result Formatter::pad_integral(bool is_nonnegative, str::Str prefix, str::Str digits) {
  // The common case: no width, no '+', no '#': the digits, after a '-'.
  if (options_.width == 0 && (options_.flags & (flags::SIGN_PLUS | flags::ALTERNATE)) == 0) {
    if (!is_nonnegative) VESK_TRY_FMT(buf_.write_char(U'-'));
    return buf_.write_str(digits);
  }

  char32_t sign = 0;
  // For a negative value with '#', prefix 0x, digits ff and width 8, this grows to 1 + 2 + 2 = 5
  // and n becomes 3: three fill characters before -0xff, or -0x000ff with zero padding.
  usize width = digits.len();
  if (!is_nonnegative) {
    sign = U'-';
    ++width;
  } else if (options_.get_sign_plus()) {
    sign = U'+';
    ++width;
  }
  if (options_.get_alternate())
    width += str::count::char_count_general_case(prefix.bytes(), prefix.len());
  else
    prefix = str::Str();

  u16 min = options_.width;
  // Returning here also keeps the subtraction for n from wrapping.
  if (width >= min) {
    VESK_TRY_FMT(sign_and_prefix(buf_, sign, prefix));
    return buf_.write_str(digits);
  }
  u16 n = static_cast<u16>(min - width);
  if (options_.get_sign_aware_zero_pad()) {
    // Zeros go between the sign or prefix and the digits; the options are put
    // back only when every write succeeded.
    FormattingOptions saved = options_;
    // write_fill takes its character from the options, so the fill must become 0x30, the digit 0,
    // before the writes below.
    options_.flags = (options_.flags & 0x9FE00000u) | 0x20000030u;
    VESK_TRY_FMT(sign_and_prefix(buf_, sign, prefix));
    VESK_TRY_FMT(write_fill(n));
    VESK_TRY_FMT(buf_.write_str(digits));
    options_ = saved;
    return Result::Ok;
  }
  return padded(n, Alignment::Right, [&] {
    VESK_TRY_FMT(sign_and_prefix(buf_, sign, prefix));
    return buf_.write_str(digits);
  });
}

}  // namespace vesk::core::fmt
