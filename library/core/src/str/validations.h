// The shape of UTF-8 sequences, shared by validation, chunking and decoding.
#pragma once

#include "core/src/primitive.h"

namespace vesk::core::str::validations {

// Sequence length by first byte: 1 for ASCII, 2 to 4 for lead bytes, 0 for
// bytes that never start a sequence (continuations, C0, C1, F5 to FF).
constexpr u8 utf8_char_width(u8 b) {
  if (b < 0x80) return 1;
  if (b < 0xC2) return 0;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  if (b < 0xF5) return 4;
  return 0;
}

constexpr bool is_continuation(u8 b) { return (b & 0xC0) == 0x80; }

// The allowed second byte after a lead byte: narrower after E0, ED, F0 and F4
// (no overlong forms, no surrogates, nothing above U+10FFFF).
constexpr bool second_byte_ok(u8 first, u8 second) {
  switch (first) {
    case 0xE0:
      return second >= 0xA0 && second <= 0xBF;
    case 0xED:
      return second >= 0x80 && second <= 0x9F;
    case 0xF0:
      return second >= 0x90 && second <= 0xBF;
    case 0xF4:
      return second >= 0x80 && second <= 0x8F;
    default:
      return is_continuation(second);
  }
}

// Decodes the character at p in valid UTF-8 and moves p past it.
inline u32 next_code_point(const u8*& p) {
  u8 b0 = *p++;
  if (b0 < 0x80) return b0;
  u32 c = *p++ & 0x3Fu;
  if (b0 < 0xE0) return (static_cast<u32>(b0 & 0x1F) << 6) | c;
  c = (c << 6) | (*p++ & 0x3Fu);
  if (b0 < 0xF0) return (static_cast<u32>(b0 & 0x0F) << 12) | c;
  c = (c << 6) | (*p++ & 0x3Fu);
  return (static_cast<u32>(b0 & 0x07) << 18) | c;
}

// Decodes the character that ends just before p in valid UTF-8 and moves p
// back to its start.
inline u32 next_code_point_reverse(const u8*& p) {
  const u8* q = p - 1;
  while (is_continuation(*q)) --q;
  const u8* start = q;
  u32 c = next_code_point(q);
  p = start;
  return c;
}

}  // namespace vesk::core::str::validations
