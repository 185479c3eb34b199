#include "core/src/slice/memchr.h"

namespace vesk::core::slice::memchr {

namespace {

constexpr u32 LO = 0x01010101;
constexpr u32 HI = 0x80808080;

// Whether some byte of w is zero. Exact as a yes/no test: a borrow only
// starts at a zero byte, so the lowest flagged byte is always a real zero.
constexpr bool has_zero_byte(u32 w) { return ((w - LO) & ~w & HI) != 0; }

u32 load_word(const u8* p) {
  u32 w;
  __builtin_memcpy(&w, p, 4);
  return w;
}

// Bytes before the first 4-byte-aligned address, at most len.
usize head_len(const u8* bytes, usize len) {
  usize head = (4 - (reinterpret_cast<usize>(bytes) & 3)) & 3;
  return head < len ? head : len;
}

}  // namespace

namespace detail {

Option<usize> memchr_words(u8 x, const u8* bytes, usize len) {
  usize head = head_len(bytes, len);
  for (usize i = 0; i < head; ++i)
    if (bytes[i] == x) return i;
  usize i = head;
  const u32 repeated = x * LO;
  while (len - i >= 8) {
    if (has_zero_byte(load_word(bytes + i) ^ repeated) || has_zero_byte(load_word(bytes + i + 4) ^ repeated))
      break;
    i += 8;
  }
  for (; i < len; ++i)
    if (bytes[i] == x) return i;
  return None;
}

Option<usize> memrchr_words(u8 x, const u8* bytes, usize len) {
  usize head = head_len(bytes, len);
  usize i = len;
  // The tail that does not fill an 8-byte block after the aligned head.
  for (usize tail = (len - head) % 8; tail > 0; --tail) {
    --i;
    if (bytes[i] == x) return i;
  }
  const u32 repeated = x * LO;
  while (i - head >= 8) {
    if (has_zero_byte(load_word(bytes + i - 8) ^ repeated) ||
        has_zero_byte(load_word(bytes + i - 4) ^ repeated))
      break;
    i -= 8;
  }
  while (i > 0) {
    --i;
    if (bytes[i] == x) return i;
  }
  return None;
}

}  // namespace detail

Option<usize> memchr_aligned(u8 x, const u8* bytes, usize len) {
  if (len < detail::SSE2_MIN_LEN) return detail::memchr_words(x, bytes, len);
  return detail::memchr_sse2(x, bytes, len);
}

Option<usize> memrchr(u8 x, const u8* bytes, usize len) {
  if (len < detail::SSE2_MIN_LEN) return detail::memrchr_words(x, bytes, len);
  return detail::memrchr_sse2(x, bytes, len);
}

}  // namespace vesk::core::slice::memchr
