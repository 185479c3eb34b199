#include "core/src/str/converts.h"

namespace vesk::core::str::converts {

namespace {

// Sequence length by first byte: 0 for bytes that never start one.
constexpr u8 width_of(u8 b) {
  if (b < 0x80) return 1;
  if (b < 0xC2) return 0;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  if (b < 0xF5) return 4;
  return 0;
}

constexpr bool is_continuation(u8 b) { return (b & 0xC0) == 0x80; }

// The allowed range of the second byte of a 3- or 4-byte sequence.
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

constexpr u32 ASCII_MASK = 0x80808080;

}  // namespace

Result<Str, Utf8Error> from_utf8(const u8* bytes, usize len) {
  usize i = 0;
  while (i < len) {
    u8 first = bytes[i];
    if (first < 0x80) {
      // Aligned ASCII runs are skipped two words at a time.
      if ((reinterpret_cast<usize>(bytes + i) & 3) == 0) {
        while (i + 8 <= len) {
          u32 a, b;
          __builtin_memcpy(&a, bytes + i, 4);
          __builtin_memcpy(&b, bytes + i + 4, 4);
          if (((a | b) & ASCII_MASK) != 0) break;
          i += 8;
        }
        while (i < len && bytes[i] < 0x80) ++i;
      } else {
        ++i;
      }
      continue;
    }
    auto fail = [&](option::Option<u8> n) -> Result<Str, Utf8Error> { return Err(Utf8Error{i, n}); };
    u8 w = width_of(first);
    if (w == 0) return fail(u8{1});
    if (i + 1 >= len) return fail(option::None);
    if (w == 2) {
      if (!is_continuation(bytes[i + 1])) return fail(u8{1});
    } else {
      if (!second_byte_ok(first, bytes[i + 1])) return fail(u8{1});
      if (i + 2 >= len) return fail(option::None);
      if (!is_continuation(bytes[i + 2])) return fail(u8{2});
      if (w == 4) {
        if (i + 3 >= len) return fail(option::None);
        if (!is_continuation(bytes[i + 3])) return fail(u8{3});
      }
    }
    i += w;
  }
  return Ok(Str::from_utf8_unchecked(bytes, len));
}

}  // namespace vesk::core::str::converts
