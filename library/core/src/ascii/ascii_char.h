// AsciiChar: a character of the ASCII range 0 to 127.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/option/option.h"

namespace vesk::core::ascii::ascii_char {

class AsciiChar {
 public:
  static Option<AsciiChar> from_u8(u8 b) {
    if (b > 0x7F) return None;
    return AsciiChar(b);
  }
  constexpr u8 to_u8() const { return b_; }
  constexpr char32_t to_char() const { return b_; }
  friend constexpr bool operator==(AsciiChar, AsciiChar) = default;

 private:
  constexpr explicit AsciiChar(u8 b) : b_(b) {}
  u8 b_;
};

}  // namespace vesk::core::ascii::ascii_char

namespace vesk::core::fmt {
// The character itself, through pad.
template <>
struct Display<ascii::ascii_char::AsciiChar> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ascii::ascii_char::AsciiChar& self, Formatter& f) { return fmt(&self, &f); }
};
// In single quotes: "\0", "\t", "\n", "\r", "\'", "\\", "\x" and two
// lower-case hexadecimal digits for 0x7F and control characters; the double
// quote unescaped.
template <>
struct Debug<ascii::ascii_char::AsciiChar> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ascii::ascii_char::AsciiChar& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
