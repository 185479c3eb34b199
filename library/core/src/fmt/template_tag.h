// The tag bytes of a format template, shared by the engine that runs
// templates and the encoder that writes them.
//
// Template pieces, each starting with a tag byte:
//   0x00               end of template
//   0x01..0x7F         short literal of that many bytes
//   0x80               long literal: u16 length, then the bytes
//   0xC0               placeholder, default options, next argument
//   0x81..0xFF other   placeholder; tag bits 0..5 announce, in this order:
//                      0x01 options word (u32), 0x02 width (u16),
//                      0x04 precision (u16), 0x08 argument index (u16);
//                      0x10 the width is the index of a count record,
//                      0x20 the precision is the index of a count record.
// Multi-byte fields are little-endian and unaligned. The encoder sets bits 6
// and 7 of every placeholder tag; the engine reads only bits 0..5, so 0x81..0xBF
// run as the tag with bit 6 added.
#pragma once

#include "core/src/primitive.h"

namespace vesk::core::fmt::template_tag {

inline constexpr u8 END = 0x00;
inline constexpr u8 MAX_SHORT_LITERAL = 0x7F;
inline constexpr u8 LONG_LITERAL = 0x80;
inline constexpr u32 MAX_LONG_LITERAL = 0xFFFF;
inline constexpr u8 PLACEHOLDER = 0xC0;

inline constexpr u8 HAS_OPTIONS = 0x01;
inline constexpr u8 HAS_WIDTH = 0x02;
inline constexpr u8 HAS_PRECISION = 0x04;
inline constexpr u8 HAS_INDEX = 0x08;
inline constexpr u8 WIDTH_IS_ARG = 0x10;
inline constexpr u8 PRECISION_IS_ARG = 0x20;

// The bytes of the fields that a placeholder tag announces.
constexpr usize field_bytes(u8 tag) {
  return (tag & HAS_OPTIONS ? 4 : 0) + (tag & HAS_WIDTH ? 2 : 0) + (tag & HAS_PRECISION ? 2 : 0) +
         (tag & HAS_INDEX ? 2 : 0);
}

}  // namespace vesk::core::fmt::template_tag
