// ASCII case conversion 16 bytes per step with SSE2, while the blocks are
// ASCII.
#pragma once

#include <emmintrin.h>

#include "core/src/primitive.h"

namespace vesk::alloc::str::case_sse2 {

// Converts whole ASCII blocks of src into dst (lower case when `lower`, else
// upper case) and returns how many bytes it converted: a multiple of 16,
// stopping at the first block with a non-ASCII byte.
inline usize convert_ascii_blocks(const u8* src, u8* dst, usize len, bool lower) {
  const __m128i first = _mm_set1_epi8(static_cast<char>((lower ? 'A' : 'a') - 1));
  const __m128i last = _mm_set1_epi8(static_cast<char>((lower ? 'Z' : 'z') + 1));
  const __m128i bit = _mm_set1_epi8(0x20);
  usize i = 0;
  for (; i + 16 <= len; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    if (_mm_movemask_epi8(v) != 0) break;
    __m128i in_range = _mm_and_si128(_mm_cmpgt_epi8(v, first), _mm_cmplt_epi8(v, last));
    __m128i flip = _mm_and_si128(in_range, bit);
    v = lower ? _mm_or_si128(v, flip) : _mm_andnot_si128(flip, v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
  }
  return i;
}

}  // namespace vesk::alloc::str::case_sse2
