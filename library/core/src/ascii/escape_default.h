// Escaping one byte: backslash forms for tab, CR, LF, the quotes and the
// backslash; "\x" and two lower-case hexadecimal digits for control bytes, 0x7F
// and everything above; other bytes as they are.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/option/option.h"

namespace vesk::core::ascii {

// The escape of a byte, at most 4 bytes of ASCII, yielded from both ends.
class VESK_EXPORT EscapeDefault {
 public:
  // Nothing to yield.
  constexpr EscapeDefault() : buf_() {}
  explicit EscapeDefault(u8 byte);

  Option<u8> next() {
    if (start_ == end_) return None;
    return buf_[start_++];
  }
  Option<u8> next_back() {
    if (start_ == end_) return None;
    return buf_[--end_];
  }
  usize len() const { return static_cast<usize>(end_ - start_); }
  Str as_str() const { return Str::from_utf8_unchecked(buf_ + start_, len()); }

 private:
  u8 buf_[4];
  u8 start_ = 0;
  u8 end_ = 0;
};

inline EscapeDefault escape_default(u8 byte) { return EscapeDefault(byte); }

// Whether the byte is written as it is.
bool is_unescaped(u8 byte);

}  // namespace vesk::core::ascii

namespace vesk::core::fmt {
template <>
struct Display<ascii::EscapeDefault> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ascii::EscapeDefault& self, Formatter& f) { return fmt(&self, &f); }
};
// "EscapeDefault { .. }".
template <>
struct Debug<ascii::EscapeDefault> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ascii::EscapeDefault& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
