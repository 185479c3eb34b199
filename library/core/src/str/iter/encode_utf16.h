// EncodeUtf16: the UTF-16 units of a text, a surrogate pair for characters
// above U+FFFF.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/ops/try_trait.h"
#include "core/src/str/iter/chars.h"

namespace vesk::core::str::iter {

class EncodeUtf16 {
 public:
  explicit EncodeUtf16(Str text) : chars_(text) {}

  Option<u16> next() {
    if (low_ != 0) {
      u16 u = low_;
      low_ = 0;
      return u;
    }
    u32 v = static_cast<u32>(VESK_TRY(chars_.next()));
    if (v < 0x10000) return static_cast<u16>(v);
    v -= 0x10000;
    low_ = static_cast<u16>(0xDC00 | (v & 0x3FF));
    return static_cast<u16>(0xD800 | (v >> 10));
  }

 private:
  Chars chars_;
  u16 low_ = 0;  // the second unit of a pair, pending
};

}  // namespace vesk::core::str::iter

namespace vesk::core::str {
inline iter::EncodeUtf16 encode_utf16(Str text) { return iter::EncodeUtf16(text); }
}  // namespace vesk::core::str

namespace vesk::core::fmt {
// "EncodeUtf16 { .. }".
template <>
struct Debug<str::iter::EncodeUtf16> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const str::iter::EncodeUtf16& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
