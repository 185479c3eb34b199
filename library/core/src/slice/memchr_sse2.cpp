// SSE2 byte scans (SSE2 is part of the target's baseline). Every load is a
// whole 16-byte block inside the slice: an unaligned block at each end and
// aligned blocks between them, four per step in the long middle.
#include <emmintrin.h>

#include <bit>

#include "core/src/slice/memchr.h"

namespace vesk::core::slice::memchr::detail {

namespace {

__m128i load_unaligned(const u8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
__m128i load_aligned(const u8* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }

// One bit per byte of the block that equals the splatted byte.
u32 hits(__m128i block, __m128i splat) {
  return static_cast<u32>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, splat)));
}

usize first_bit(u32 mask) { return static_cast<usize>(::std::countr_zero(mask)); }
usize last_bit(u32 mask) { return static_cast<usize>(31 - ::std::countl_zero(mask)); }

const u8* align_down(const u8* p) {
  return reinterpret_cast<const u8*>(reinterpret_cast<usize>(p) & ~usize{15});
}

}  // namespace

Option<usize> memchr_sse2(u8 x, const u8* bytes, usize len) {
  const __m128i splat = _mm_set1_epi8(static_cast<char>(x));
  const u8* const end = bytes + len;
  if (u32 m = hits(load_unaligned(bytes), splat)) return first_bit(m);
  // The first aligned block after the start; the bytes before it were covered.
  const u8* p = align_down(bytes + 16);
  while (end - p >= 64) {
    __m128i a = _mm_cmpeq_epi8(load_aligned(p), splat);
    __m128i b = _mm_cmpeq_epi8(load_aligned(p + 16), splat);
    __m128i c = _mm_cmpeq_epi8(load_aligned(p + 32), splat);
    __m128i d = _mm_cmpeq_epi8(load_aligned(p + 48), splat);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) {
      u32 low = static_cast<u32>(_mm_movemask_epi8(a)) | static_cast<u32>(_mm_movemask_epi8(b)) << 16;
      if (low != 0) return static_cast<usize>(p - bytes) + first_bit(low);
      u32 high = static_cast<u32>(_mm_movemask_epi8(c)) | static_cast<u32>(_mm_movemask_epi8(d)) << 16;
      return static_cast<usize>(p - bytes) + 32 + first_bit(high);
    }
    p += 64;
  }
  while (end - p >= 16) {
    if (u32 m = hits(load_aligned(p), splat)) return static_cast<usize>(p - bytes) + first_bit(m);
    p += 16;
  }
  if (p < end) {
    // The last 16 bytes, without the part already scanned.
    const u8* last = end - 16;
    if (u32 m = hits(load_unaligned(last), splat) & (~u32{0} << (p - last)))
      return static_cast<usize>(last - bytes) + first_bit(m);
  }
  return None;
}

Option<usize> memrchr_sse2(u8 x, const u8* bytes, usize len) {
  const __m128i splat = _mm_set1_epi8(static_cast<char>(x));
  const u8* const end = bytes + len;
  if (u32 m = hits(load_unaligned(end - 16), splat)) return len - 16 + last_bit(m);
  // The end of the last aligned block before the end; the bytes after it were
  // covered.
  const u8* p = align_down(end - 1);
  while (p - bytes >= 64) {
    __m128i a = _mm_cmpeq_epi8(load_aligned(p - 64), splat);
    __m128i b = _mm_cmpeq_epi8(load_aligned(p - 48), splat);
    __m128i c = _mm_cmpeq_epi8(load_aligned(p - 32), splat);
    __m128i d = _mm_cmpeq_epi8(load_aligned(p - 16), splat);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) {
      u32 high = static_cast<u32>(_mm_movemask_epi8(c)) | static_cast<u32>(_mm_movemask_epi8(d)) << 16;
      if (high != 0) return static_cast<usize>(p - 32 - bytes) + last_bit(high);
      u32 low = static_cast<u32>(_mm_movemask_epi8(a)) | static_cast<u32>(_mm_movemask_epi8(b)) << 16;
      return static_cast<usize>(p - 64 - bytes) + last_bit(low);
    }
    p -= 64;
  }
  while (p - bytes >= 16) {
    if (u32 m = hits(load_aligned(p - 16), splat)) return static_cast<usize>(p - 16 - bytes) + last_bit(m);
    p -= 16;
  }
  if (p > bytes) {
    // The first 16 bytes, without the part already scanned.
    if (u32 m = hits(load_unaligned(bytes), splat) & ((u32{1} << (p - bytes)) - 1)) return last_bit(m);
  }
  return None;
}

}  // namespace vesk::core::slice::memchr::detail
