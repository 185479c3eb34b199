// Character encoding helpers: UTF-8 lengths and encoding of scalar values.
#pragma once

#include "core/src/primitive.h"

namespace vesk::core::char_ {

inline constexpr u32 MAX = 0x10FFFF;

// Bytes needed to encode a code point in UTF-8: 1 below 0x80, 2 below 0x800,
// 3 below 0x10000, otherwise 4.
constexpr usize len_utf8(u32 code) {
  if (code < 0x80) return 1;
  if (code < 0x800) return 2;
  if (code < 0x10000) return 3;
  return 4;
}

// Writes the UTF-8 form of `code` to `dst` (room for 4 bytes) and returns its
// length.
constexpr usize encode_utf8_raw(u32 code, u8* dst) {
  usize len = len_utf8(code);
  switch (len) {
    case 1:
      dst[0] = static_cast<u8>(code);
      break;
    case 2:
      dst[0] = static_cast<u8>(0xC0 | (code >> 6));
      dst[1] = static_cast<u8>(0x80 | (code & 0x3F));
      break;
    case 3:
      dst[0] = static_cast<u8>(0xE0 | (code >> 12));
      dst[1] = static_cast<u8>(0x80 | ((code >> 6) & 0x3F));
      dst[2] = static_cast<u8>(0x80 | (code & 0x3F));
      break;
    default:
      dst[0] = static_cast<u8>(0xF0 | (code >> 18));
      dst[1] = static_cast<u8>(0x80 | ((code >> 12) & 0x3F));
      dst[2] = static_cast<u8>(0x80 | ((code >> 6) & 0x3F));
      dst[3] = static_cast<u8>(0x80 | (code & 0x3F));
      break;
  }
  return len;
}

}  // namespace vesk::core::char_
