// Chars: the characters of a text, forward and backward.
#pragma once

#include "core/src/option/option.h"
#include "core/src/str/count.h"
#include "core/src/str/str.h"
#include "core/src/str/validations.h"

namespace vesk::core::str::iter {

class Chars {
 public:
  explicit Chars(Str text) : p_(text.bytes()), end_(text.bytes() + text.len()) {}

  Option<char32_t> next() {
    if (p_ == end_) return None;
    return static_cast<char32_t>(validations::next_code_point(p_));
  }
  Option<char32_t> next_back() {
    if (p_ == end_) return None;
    return static_cast<char32_t>(validations::next_code_point_reverse(end_));
  }
  // The number of characters left, counted without decoding.
  usize count() const { return count::do_count_chars(as_str()); }
  Str as_str() const { return Str::from_utf8_unchecked(p_, static_cast<usize>(end_ - p_)); }

 private:
  const u8* p_;
  const u8* end_;
};

}  // namespace vesk::core::str::iter
