// Byte search in byte slices: the first or last index holding a byte.
#pragma once

#include "core/src/export.h"
#include "core/src/option/option.h"
#include "core/src/primitive.h"

namespace vesk::core::slice::memchr {

// The index of the first `x` in bytes[0..len), or None.
VESK_EXPORT Option<usize> memchr_aligned(u8 x, const u8* bytes, usize len);
// The index of the last `x` in bytes[0..len), or None.
VESK_EXPORT Option<usize> memrchr(u8 x, const u8* bytes, usize len);

// memchr_aligned for callers that scan short slices themselves: fewer than 8
// bytes are looked at one by one without the call.
inline Option<usize> memchr(u8 x, const u8* bytes, usize len) {
  if (len < 8) {
    for (usize i = 0; i < len; ++i)
      if (bytes[i] == x) return i;
    return None;
  }
  return memchr_aligned(x, bytes, len);
}

namespace detail {

// The portable scans: the bytes before the first 4-byte-aligned address one by
// one, then two aligned words (8 bytes) per step, then the rest one by one.
Option<usize> memchr_words(u8 x, const u8* bytes, usize len);
Option<usize> memrchr_words(u8 x, const u8* bytes, usize len);

// The SSE2 scans, 16 bytes per compare, for slices of at least 16 bytes. They
// load only whole 16-byte blocks inside the slice.
inline constexpr usize SSE2_MIN_LEN = 16;
Option<usize> memchr_sse2(u8 x, const u8* bytes, usize len);
Option<usize> memrchr_sse2(u8 x, const u8* bytes, usize len);

}  // namespace detail

}  // namespace vesk::core::slice::memchr
