// The scan of str Debug, 16 bytes per step with SSE2: the first byte that may
// need an escape (a control byte, DEL, a backslash, a double quote, or any
// byte of a non-ASCII character).
#pragma once

#include <emmintrin.h>

#include "core/src/primitive.h"

namespace vesk::core::fmt::str_debug_sse2 {

inline usize clean_prefix(const u8* bytes, usize len) {
  usize i = 0;
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i del = _mm_set1_epi8(0x7F);
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i quote = _mm_set1_epi8('"');
  for (; i + 16 <= len; i += 16) {
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    // Signed: bytes from 0x80 on are negative, so "below space" takes them too.
    __m128i attention = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(b, space), _mm_cmpeq_epi8(b, del)),
                                     _mm_or_si128(_mm_cmpeq_epi8(b, backslash), _mm_cmpeq_epi8(b, quote)));
    int mask = _mm_movemask_epi8(attention);
    if (mask != 0) return i + static_cast<usize>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
  while (i < len && bytes[i] >= 0x20 && bytes[i] <= 0x7E && bytes[i] != '\\' && bytes[i] != '"') ++i;
  return i;
}

}  // namespace vesk::core::fmt::str_debug_sse2
