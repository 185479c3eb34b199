// FormattingOptions: the packed flags word, width and precision of one
// placeholder.
//
// Flags word:
//   bits 0..20   fill character (default space)
//   bit 21       sign plus           bit 22  sign minus (carried, never read)
//   bit 23       alternate (#)       bit 24  sign-aware zero padding (0)
//   bit 25       debug lower hex     bit 26  debug upper hex
//   bit 27       width present       bit 28  precision present
//   bits 29..30  alignment: 0 left, 1 right, 2 center, 3 not given
//   bit 31       unused, preserved by every rewrite
// Invariant: width is 0 when bit 27 is clear, precision 0 when bit 28 is clear.
#pragma once

#include "core/src/option/option.h"
#include "core/src/primitive.h"

namespace vesk::core::fmt {

enum class Alignment : u8 { Left = 0, Right = 1, Center = 2 };

namespace flags {
inline constexpr u32 FILL_MASK = 0x001FFFFF;
inline constexpr u32 SIGN_PLUS = 1u << 21;
inline constexpr u32 SIGN_MINUS = 1u << 22;
inline constexpr u32 ALTERNATE = 1u << 23;
inline constexpr u32 SIGN_AWARE_ZERO_PAD = 1u << 24;
inline constexpr u32 DEBUG_LOWER_HEX = 1u << 25;
inline constexpr u32 DEBUG_UPPER_HEX = 1u << 26;
inline constexpr u32 WIDTH = 1u << 27;
inline constexpr u32 PRECISION = 1u << 28;
inline constexpr u32 ALIGN_SHIFT = 29;
inline constexpr u32 ALIGN_MASK = 3u << ALIGN_SHIFT;
inline constexpr u32 ALIGN_UNKNOWN = 3u << ALIGN_SHIFT;
inline constexpr u32 DEFAULT = ALIGN_UNKNOWN | ' ';
}  // namespace flags

struct FormattingOptions {
  u32 flags = flags::DEFAULT;
  u16 width = 0;
  u16 precision = 0;

  constexpr char32_t get_fill() const { return static_cast<char32_t>(flags & flags::FILL_MASK); }
  constexpr bool get_sign_plus() const { return (flags & flags::SIGN_PLUS) != 0; }
  constexpr bool get_sign_minus() const { return (flags & flags::SIGN_MINUS) != 0; }
  constexpr bool get_alternate() const { return (flags & flags::ALTERNATE) != 0; }
  constexpr bool get_sign_aware_zero_pad() const { return (flags & flags::SIGN_AWARE_ZERO_PAD) != 0; }
  constexpr bool get_debug_lower_hex() const { return (flags & flags::DEBUG_LOWER_HEX) != 0; }
  constexpr bool get_debug_upper_hex() const { return (flags & flags::DEBUG_UPPER_HEX) != 0; }
  constexpr option::Option<Alignment> get_align() const {
    u32 a = (flags & flags::ALIGN_MASK) >> flags::ALIGN_SHIFT;
    if (a == 3) return option::None;
    return static_cast<Alignment>(a);
  }
  constexpr option::Option<u16> get_width() const {
    if ((flags & flags::WIDTH) == 0) return option::None;
    return width;
  }
  constexpr option::Option<u16> get_precision() const {
    if ((flags & flags::PRECISION) == 0) return option::None;
    return precision;
  }
};

static_assert(sizeof(FormattingOptions) == 8);
static_assert(__builtin_offsetof(FormattingOptions, width) == 4);
static_assert(__builtin_offsetof(FormattingOptions, precision) == 6);

}  // namespace vesk::core::fmt
