// UTF-8 validation 16 bytes per step with SSE2 (part of the target's
// baseline). Every byte is classified at once (continuation, lead of 2, 3 or
// 4 bytes, never valid); a block is valid when the continuation bytes are
// exactly the ones that the leads before them require and the second bytes
// after E0, ED, F0 and F4 are in their narrower ranges. Requirements cross
// block edges through the previous block's classes. The steps have no serial
// dependency from one character to the next, unlike a per-character loop.
#pragma once

#include <emmintrin.h>

#include "core/src/primitive.h"

namespace vesk::core::str::validate_sse2 {

namespace detail {

// The bytes of `cur` moved up by K lanes, the top K lanes of `prev` below.
template <int K>
inline __m128i shift_in(__m128i cur, __m128i prev) {
  return _mm_or_si128(_mm_slli_si128(cur, K), _mm_srli_si128(prev, 16 - K));
}

inline __m128i between(__m128i b, int lo, int hi) {  // signed lo <= b <= hi
  return _mm_and_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8(static_cast<char>(lo - 1))),
                       _mm_cmplt_epi8(b, _mm_set1_epi8(static_cast<char>(hi + 1))));
}

}  // namespace detail

// The end of the longest prefix of whole 16-byte blocks in which every
// character that starts is valid; characters may run on past it. The caller
// checks from the last character boundary at or before the returned index
// exactly (an error inside the blocks is then found again, precisely).
inline usize valid_blocks_end(const u8* bytes, usize len) {
  using detail::between;
  using detail::shift_in;
  // As signed bytes: continuation 0x80..0xBF = -128..-65, C0/C1 = -64/-63,
  // leads C2..DF = -62..-33, E0..EF = -32..-17, F0..F4 = -16..-12, F5..FF
  // = -11..-1.
  const __m128i zero = _mm_setzero_si128();
  __m128i prev_lead = zero;    // leads of 2, 3 or 4 bytes
  __m128i prev_lead34 = zero;  // leads of 3 or 4
  __m128i prev_lead4 = zero;   // leads of 4
  __m128i prev_e0 = zero, prev_ed = zero, prev_f0 = zero, prev_f4 = zero;
  usize i = 0;
  bool pending = false;  // the previous block holds leads
  for (; i + 16 <= len; i += 16) {
    if (!pending) {
      // ASCII runs, 64 bytes per step, while nothing is pending.
      while (i + 64 <= len) {
        const __m128i* p = reinterpret_cast<const __m128i*>(bytes + i);
        __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                                   _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
        if (_mm_movemask_epi8(any) != 0) break;
        i += 64;
      }
      if (i + 16 > len) break;
    }
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    if (!pending && _mm_movemask_epi8(b) == 0) continue;  // ASCII, nothing pending
    __m128i cont = _mm_cmplt_epi8(b, _mm_set1_epi8(-64));
    __m128i lead2 = between(b, -62, -33);
    __m128i lead3 = between(b, -32, -17);
    __m128i lead4 = between(b, -16, -12);
    __m128i bad = _mm_or_si128(between(b, -64, -63), between(b, -11, -1));
    __m128i lead = _mm_or_si128(_mm_or_si128(lead2, lead3), lead4);
    __m128i lead34 = _mm_or_si128(lead3, lead4);

    __m128i required =
        _mm_or_si128(_mm_or_si128(shift_in<1>(lead, prev_lead), shift_in<2>(lead34, prev_lead34)),
                     shift_in<3>(lead4, prev_lead4));
    __m128i err = _mm_or_si128(_mm_xor_si128(required, cont), bad);

    __m128i e0 = _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xE0)));
    __m128i ed = _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xED)));
    __m128i f0 = _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xF0)));
    __m128i f4 = _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xF4)));
    // After E0 at least A0, after ED at most 9F, after F0 at least 90, after
    // F4 at most 8F.
    err = _mm_or_si128(err, _mm_and_si128(shift_in<1>(e0, prev_e0), _mm_cmplt_epi8(b, _mm_set1_epi8(-96))));
    err = _mm_or_si128(err, _mm_and_si128(shift_in<1>(ed, prev_ed), _mm_cmpgt_epi8(b, _mm_set1_epi8(-97))));
    err = _mm_or_si128(err, _mm_and_si128(shift_in<1>(f0, prev_f0), _mm_cmplt_epi8(b, _mm_set1_epi8(-112))));
    err = _mm_or_si128(err, _mm_and_si128(shift_in<1>(f4, prev_f4), _mm_cmpgt_epi8(b, _mm_set1_epi8(-113))));
    if (_mm_movemask_epi8(err) != 0) return i;

    pending = _mm_movemask_epi8(lead) != 0;
    prev_lead = lead;
    prev_lead34 = lead34;
    prev_lead4 = lead4;
    prev_e0 = e0;
    prev_ed = ed;
    prev_f0 = f0;
    prev_f4 = f4;
  }
  return i;
}

}  // namespace vesk::core::str::validate_sse2
