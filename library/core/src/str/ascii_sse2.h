// The end of an ASCII run, 16 bytes per SSE2 compare (SSE2 is part of the
// target's baseline). Only whole blocks inside the slice are loaded.
#pragma once

#include <emmintrin.h>

#include "core/src/primitive.h"

namespace vesk::core::str::ascii {

// The first index at or after `i` whose byte is not ASCII, or `len`.
inline usize run_end(const u8* bytes, usize i, usize len) {
  while (i + 64 <= len) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 16));
    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 32));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 48));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) break;
    i += 64;
  }
  while (i + 16 <= len) {
    int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
    if (mask != 0) return i + static_cast<usize>(__builtin_ctz(static_cast<unsigned>(mask)));
    i += 16;
  }
  while (i < len && bytes[i] < 0x80) ++i;
  return i;
}

}  // namespace vesk::core::str::ascii
