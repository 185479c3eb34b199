// The formatting traits of every integer type. Decimal and exponent output
// use the magnitude (the unsigned negation, exact for the minimum value) and
// the sign; the radix traits print the bit pattern of the type's width.
#include <type_traits>

#include "core/src/fmt/num.h"
#include "core/src/fmt/num/decimal.h"
#include "core/src/fmt/num/exp.h"
#include "core/src/fmt/num/radix.h"

namespace vesk::core::fmt {

namespace {

using core::num::i128;
using core::num::u128;
using num::imp::LOWER_HEX;
using num::imp::UPPER_HEX;

// The unsigned type of the same width.
template <class T>
struct Bits {
  using Unsigned = ::std::make_unsigned_t<T>;
};
// The 128-bit integers are class types, which make_unsigned_t does not accept, so both name their
// unsigned type by hand.
template <>
struct Bits<u128> {
  using Unsigned = u128;
};
template <>
struct Bits<i128> {
  using Unsigned = u128;
};

// The conversion keeps the width of T: a signed char of -1 becomes 255, so its hexadecimal form is
// ff and not ffffffff.
template <class T>
typename Bits<T>::Unsigned bit_pattern(T v) {
  if constexpr (::std::is_same_v<T, i128>)
    return v.bits;
  else
    return static_cast<typename Bits<T>::Unsigned>(v);
}

template <class T>
bool is_negative(T v) {
  // is_signed_v is false for class types, so i128 has to be asked itself; without this branch its
  // negative values would count as positive.
  if constexpr (::std::is_same_v<T, i128>)
    return v.is_negative();
  else if constexpr (::std::is_signed_v<T>)
    return v < 0;
  else
    return false;
}

template <class T>
typename Bits<T>::Unsigned magnitude(T v) {
  auto u = bit_pattern(v);
  // Narrow types are promoted to int before the negation, and the cast cuts the result back to
  // their width. For a signed char of -5 the pattern is 251, and -251 cut to 8 bits is 5; for -128
  // the pattern 128 maps to itself, which is the right magnitude.
  if (is_negative(v)) return static_cast<typename Bits<T>::Unsigned>(-u);
  return u;
}

// Decimal digits of the magnitude, written backwards from `end`.
template <class U>
[[gnu::always_inline]] inline usize decimal(U m, u8* buf, usize end) {
  // Types narrower than 32 bits widen to u32 without loss, so three digit writers serve every
  // width.
  if constexpr (sizeof(U) <= 4)
    return num::imp::fmt_u32(m, buf, end);
  else if constexpr (sizeof(U) == 8)
    return num::imp::fmt_u64(m, buf, end);
  else
    return num::imp::fmt_u128(m, buf, end);
}

template <class T>
[[gnu::always_inline]] inline Result display(const T& v, Formatter& f) {
  // 39 digits are enough for the largest u128. The sign takes no room here because it is handed to
  // the formatter as a flag.
  u8 buf[39];
  usize start = decimal(magnitude(v), buf, sizeof buf);
  return f.pad_integral_inline(!is_negative(v), "",
                               Str::from_utf8_unchecked(buf + start, sizeof buf - start));
}

// Digit is the number of bits per digit: 4 for hexadecimal, 3 for octal and 1 for binary.
template <u32 Digit, class T>
Result radix(const T& v, const char* alphabet, Str prefix, Formatter& f) {
  auto u = bit_pattern(v);
  // One byte per bit fits binary, the longest form, and so the other radixes as well.
  u8 buf[sizeof(u) * 8];
  usize start;
  if constexpr (sizeof(u) <= 4)
    start = num::imp::fmt_radix_u32<Digit>(u, alphabet, buf, sizeof buf);
  else if constexpr (sizeof(u) == 8)
    start = num::imp::fmt_radix_u64<Digit>(u, alphabet, buf, sizeof buf);
  else
    start = num::imp::fmt_radix_u128<Digit>(u, alphabet, buf, sizeof buf);
  // The value is passed as non-negative even when v is below zero, because its sign is already
  // part of the printed bit pattern.
  return f.pad_integral_inline(true, prefix, Str::from_utf8_unchecked(buf + start, sizeof buf - start));
}

template <class T>
Result exp(const T& v, bool upper, Formatter& f) {
  auto m = magnitude(v);
  bool nonneg = !is_negative(v);
  // The branch goes by the width of the magnitude, so a short and an int share the 32-bit writer.
  if constexpr (sizeof(m) <= 4)
    return num::imp::exp_u32(m, nonneg, upper, f);
  else if constexpr (sizeof(m) == 8)
    return num::imp::exp_u64(m, nonneg, upper, f);
  else
    return num::imp::exp_u128(m, nonneg, upper, f);
}

template <class T>
Result debug(const T& v, Formatter& f) {
  // The hex flags replace the decimal form altogether, and lower case wins when both are set.
  if (f.debug_lower_hex()) return radix<4>(v, LOWER_HEX, "0x", f);
  if (f.debug_upper_hex()) return radix<4>(v, UPPER_HEX, "0x", f);
  return display(v, f);
}

template <class T>
[[gnu::always_inline]] inline Str format_into_buffer(T v, NumBuffer& out) {
  usize start = decimal(magnitude(v), out.buf, sizeof out.buf);
  // The sign goes into the byte just before the digits, so the buffer needs one more than the
  // digit count: 40 bytes for the lowest i128, whose magnitude has 39 digits. The returned text
  // points into the caller's buffer and lasts only as long as its contents.
  if (is_negative(v)) out.buf[--start] = '-';
  return Str::from_utf8_unchecked(out.buf + start, sizeof out.buf - start);
}

// The integer behind a record's value pointer.
template <class T>
const T& value_at(const void* self) {
  return *static_cast<const T*>(self);
}

}  // namespace

// Each definition has the shape of an argument record's formatting function.
#define VESK_INT_IMPLS(T)                                                                               \
  Result Display<T>::fmt(const void* self, Formatter* f) { return display(value_at<T>(self), *f); }     \
  Result Debug<T>::fmt(const void* self, Formatter* f) { return debug(value_at<T>(self), *f); }         \
  Result LowerHex<T>::fmt(const void* self, Formatter* f) {                                             \
    return radix<4>(value_at<T>(self), LOWER_HEX, "0x", *f);                                            \
  }                                                                                                     \
  Result UpperHex<T>::fmt(const void* self, Formatter* f) {                                             \
    return radix<4>(value_at<T>(self), UPPER_HEX, "0x", *f);                                            \
  }                                                                                                     \
  Result Octal<T>::fmt(const void* self, Formatter* f) {                                                \
    return radix<3>(value_at<T>(self), LOWER_HEX, "0o", *f);                                            \
  }                                                                                                     \
  Result Binary<T>::fmt(const void* self, Formatter* f) {                                               \
    return radix<1>(value_at<T>(self), LOWER_HEX, "0b", *f);                                            \
  }                                                                                                     \
  Result LowerExp<T>::fmt(const void* self, Formatter* f) { return exp(value_at<T>(self), false, *f); } \
  Result UpperExp<T>::fmt(const void* self, Formatter* f) { return exp(value_at<T>(self), true, *f); }  \
  Str num::format_into(T value, NumBuffer& buf) { return format_into_buffer(value, buf); }
// The built-in types are listed by name, not by width, since int and long are distinct types to a
// template even where both have 32 bits.
VESK_INT_IMPLS(signed char)
VESK_INT_IMPLS(unsigned char)
VESK_INT_IMPLS(short)
VESK_INT_IMPLS(unsigned short)
VESK_INT_IMPLS(int)
VESK_INT_IMPLS(unsigned int)
VESK_INT_IMPLS(long)
VESK_INT_IMPLS(unsigned long)
VESK_INT_IMPLS(long long)
VESK_INT_IMPLS(unsigned long long)
VESK_INT_IMPLS(core::num::i128)
VESK_INT_IMPLS(core::num::u128)
#undef VESK_INT_IMPLS

Result pointer_fmt_inner(usize address, Formatter& f) {
  // The caller's options are put back after the digits are written. The result is held in r until
  // then, so a failed write restores them too.
  FormattingOptions saved = f.options();
  FormattingOptions o = saved;
  if (o.get_alternate()) {
    o.flags |= flags::SIGN_AWARE_ZERO_PAD;
    // A width given by the caller is kept; only a missing one is filled in.
    if ((o.flags & flags::WIDTH) == 0) {
      o.flags |= flags::WIDTH;
      o.width = 10;  // "0x" and 8 digits
    }
  }
  // This must follow the test above, which reads the caller's own flag. Setting it for every
  // pointer brings out the prefix: address 0x1f prints as 0x1f, and as 0x0000001f when the caller
  // asked for the alternate form.
  o.flags |= flags::ALTERNATE;
  f.set_options(o);
  Result r = radix<4>(static_cast<u32>(address), LOWER_HEX, "0x", f);
  f.set_options(saved);
  return r;
}

}  // namespace vesk::core::fmt
