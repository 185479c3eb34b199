// Writing formatted numbers (sign plus parts), with and without padding.
#include "core/src/fmt/formatter.h"
#include "core/src/num/imp/fmt.h"

namespace vesk::core::fmt {

namespace {

using ::vesk::core::num::imp::fmt::Part;

constexpr char ZEROES[] = "0000000000000000000000000000000000000000000000000000000000000000";
// The Zero case below slices up to 64 bytes from this table; a shorter one would be read past its
// end.
static_assert(sizeof ZEROES - 1 == 64);

}  // namespace

Result Formatter::write_formatted_parts(const ::vesk::core::num::imp::fmt::Formatted& formatted) {
  if (!formatted.sign.is_empty()) VESK_TRY_FMT(buf_.write_str(formatted.sign));
  for (usize i = 0; i < formatted.n_parts; ++i) {
    const Part& part = formatted.parts[i];
    switch (part.kind()) {
      case Part::Kind::Zero:
        // Long runs go out in pieces of at most 64: 150 zeros take writes of 64, 64 and 22.
        for (usize left = part.zeros(); left > 0;) {
          usize n = left < 64 ? left : 64;
          VESK_TRY_FMT(buf_.write_str(str::Str(ZEROES, n)));
          left -= n;
        }
        break;
      case Part::Kind::Num: {
        // Five places suffice for a u16, whose largest value is 65535.
        char digits[5];
        usize len = part.len();
        u16 v = part.number();
        // The remainders come lowest digit first, so the buffer fills from the right: 407 with len
        // 3 stores 7, 0 and 4 at indexes 2, 1 and 0.
        for (usize k = len; k > 0; --k) {
          digits[k - 1] = static_cast<char>('0' + v % 10);
          v = static_cast<u16>(v / 10);
        }
        VESK_TRY_FMT(buf_.write_str(str::Str(digits, len)));
        break;
      }
      case Part::Kind::Copy:
        VESK_TRY_FMT(buf_.write_str(part.bytes()));
        break;
    }
  }
  return Result::Ok;
}

// Measures the number and pads it on the left by default. With sign-aware zero padding, "-" and
// "1.5" in width 8 give the sign, four zeros and then 1.5.
Result Formatter::pad_formatted_parts(const ::vesk::core::num::imp::fmt::Formatted& formatted) {
  if (options_.width == 0) return write_formatted_parts(formatted);

  ::vesk::core::num::imp::fmt::Formatted rest = formatted;
  FormattingOptions saved = options_;
  usize width = options_.width;
  if (options_.get_sign_aware_zero_pad()) {
    // The sign goes first; zeros fill between it and the digits.
    if (!rest.sign.is_empty()) VESK_TRY_FMT(buf_.write_str(rest.sign));
    width = width > rest.sign.len() ? width - rest.sign.len() : 0;
    // The sign is already written and its length taken off the width, so it is cleared here;
    // otherwise it would be counted and written again.
    rest.sign = str::Str();
    options_.flags = (options_.flags & ~(flags::FILL_MASK | flags::ALIGN_MASK)) | U'0' |
                     (static_cast<u32>(Alignment::Right) << flags::ALIGN_SHIFT);
  }
  usize len = rest.len();
  // A number at least as wide as the field is written whole, which also keeps width - len from
  // wrapping.
  Result r = len >= width ? write_formatted_parts(rest)
                          : padded(static_cast<u16>(width - len), Alignment::Right,
                                   [&] { return write_formatted_parts(rest); });
  VESK_TRY_FMT(r);
  options_ = saved;
  return Result::Ok;
}

}  // namespace vesk::core::fmt
