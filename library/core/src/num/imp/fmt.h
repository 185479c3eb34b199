// A formatted number as a sign and a short list of parts, which
// Formatter::pad_formatted_parts writes with padding.
#pragma once

#include "core/src/primitive.h"
#include "core/src/str/str.h"

namespace vesk::core::num::imp::fmt {

class Part {
 public:
  enum class Kind : u8 { Zero, Num, Copy };

  // n characters "0".
  static constexpr Part zero(usize n) { return Part(Kind::Zero, n, 0, str::Str()); }
  // A number below 65536 written in decimal.
  static constexpr Part num(u16 v) { return Part(Kind::Num, 0, v, str::Str()); }
  // Literal bytes.
  static constexpr Part copy(str::Str bytes) { return Part(Kind::Copy, 0, 0, bytes); }

  constexpr Kind kind() const { return kind_; }
  constexpr usize zeros() const { return zeros_; }
  constexpr u16 number() const { return number_; }
  constexpr str::Str bytes() const { return bytes_; }

  // Characters the part writes: n, the digits of v (1 for 0), or the bytes.
  constexpr usize len() const {
    switch (kind_) {
      case Kind::Zero:
        return zeros_;
      case Kind::Num:
        return number_ < 10 ? 1 : number_ < 100 ? 2 : number_ < 1000 ? 3 : number_ < 10000 ? 4 : 5;
      case Kind::Copy:
        return bytes_.len();
    }
    return 0;
  }

 private:
  constexpr Part(Kind kind, usize zeros, u16 number, str::Str bytes)
      : kind_(kind), number_(number), zeros_(zeros), bytes_(bytes) {}
  Kind kind_;
  u16 number_;
  usize zeros_;
  str::Str bytes_;
};

struct Formatted {
  str::Str sign;  // "", "-" or "+"
  const Part* parts;
  usize n_parts;

  // The sign's length plus the parts' lengths, saturating.
  constexpr usize len() const {
    usize total = sign.len();
    for (usize i = 0; i < n_parts; ++i) {
      usize l = parts[i].len();
      total = total + l < total ? ~usize{0} : total + l;
    }
    return total;
  }
};

}  // namespace vesk::core::num::imp::fmt
