// White space (the White_Space property): the ASCII ones, U+0085, U+00A0,
// U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"

namespace vesk::core::unicode::unicode_data::white_space {

// Indexed by the low byte: bit 0 marks the code points U+00xx, bit 1 those of
// U+20xx.
VESK_EXPORT extern const u8 WHITESPACE_MAP[256];

inline bool lookup(char32_t c) {
  u32 v = static_cast<u32>(c);
  switch (v >> 8) {
    case 0x00:
      return (WHITESPACE_MAP[v & 0xFF] & 1) != 0;
    case 0x16:
      return v == 0x1680;
    case 0x20:
      return (WHITESPACE_MAP[v & 0xFF] & 2) != 0;
    case 0x30:
      return v == 0x3000;
    default:
      return false;
  }
}

}  // namespace vesk::core::unicode::unicode_data::white_space

namespace vesk::core::char_ {

// U+0009 to U+000D and U+0020, then the table for everything from U+0085 on.
inline bool is_whitespace(char32_t c) {
  u32 v = static_cast<u32>(c);
  if (v == 0x20 || (v >= 0x09 && v <= 0x0D)) return true;
  if (v < 0x85) return false;
  return unicode::unicode_data::white_space::lookup(c);
}

}  // namespace vesk::core::char_
