// Character counting 16 bytes per step with SSE2: every byte that is not a
// continuation byte (as a signed byte, above -65) counts one.
#pragma once

#include <emmintrin.h>

#include "core/src/primitive.h"

namespace vesk::core::str::count::sse2 {

// The count over the whole 16-byte blocks of [bytes, bytes + 16 * blocks).
inline usize count_blocks(const u8* bytes, usize blocks) {
  const __m128i limit = _mm_set1_epi8(-65);
  const __m128i zero = _mm_setzero_si128();
  usize total = 0;
  while (blocks > 0) {
    // Up to 255 blocks before the per-byte counters would overflow.
    usize n = blocks < 255 ? blocks : 255;
    blocks -= n;
    __m128i acc = zero;
    for (usize i = 0; i < n; ++i) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
      acc = _mm_sub_epi8(acc, _mm_cmpgt_epi8(v, limit));
      bytes += 16;
    }
    __m128i sums = _mm_sad_epu8(acc, zero);
    total += static_cast<usize>(_mm_cvtsi128_si32(sums)) + static_cast<usize>(_mm_extract_epi16(sums, 4));
  }
  return total;
}

}  // namespace vesk::core::str::count::sse2
