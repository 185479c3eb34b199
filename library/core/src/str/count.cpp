#include "core/src/str/count.h"

#include "core/src/str/count_sse2.h"

namespace vesk::core::str::count {

namespace {

constexpr usize UNROLL = 4;
// 192 words per chunk keeps each byte counter of the accumulator below 256.
constexpr usize CHUNK_WORDS = 192;
constexpr u32 LSB = 0x01010101;

// One in each byte that is not a continuation byte (10xxxxxx).
u32 non_continuation_bytes(u32 w) { return ((w >> 6) | (~w >> 7)) & LSB; }

// Sums the four byte counters of an accumulator.
usize sum_bytes(u32 a) {
  u32 pair = (a & 0x00FF00FF) + ((a >> 8) & 0x00FF00FF);
  return static_cast<usize>((pair * 0x10001u) >> 16) & 0xFFFF;
}

u32 load_word(const u8* p) {
  u32 w;
  __builtin_memcpy(&w, p, 4);
  return w;
}

}  // namespace

usize char_count_general_case(const u8* bytes, usize len) {
  usize n = 0;
  for (usize i = 0; i < len; ++i) n += static_cast<i8>(bytes[i]) >= -64;
  return n;
}

usize do_count_chars(Str text) {
  const u8* bytes = text.bytes();
  usize len = text.len();
  if (len < 16) return char_count_general_case(bytes, len);
  if (len >= 64) {
    // Long texts: whole 16-byte blocks with SSE2, the tail byte by byte.
    usize blocks = len / 16;
    return sse2::count_blocks(bytes, blocks) +
           char_count_general_case(bytes + blocks * 16, len - blocks * 16);
  }

  usize head = (4 - (reinterpret_cast<usize>(bytes) & 3)) & 3;
  usize words = (len - head) / 4;
  if (words == 0) return char_count_general_case(bytes, len);
  usize tail = len - head - words * 4;

  usize total =
      char_count_general_case(bytes, head) + char_count_general_case(bytes + head + words * 4, tail);
  const u8* p = bytes + head;
  while (words > 0) {
    usize chunk = words < CHUNK_WORDS ? words : CHUNK_WORDS;
    words -= chunk;
    u32 acc = 0;
    usize unrolled = chunk - chunk % UNROLL;
    usize i = 0;
    for (; i < unrolled; i += UNROLL) {
      acc += non_continuation_bytes(load_word(p + 4 * i));
      acc += non_continuation_bytes(load_word(p + 4 * (i + 1)));
      acc += non_continuation_bytes(load_word(p + 4 * (i + 2)));
      acc += non_continuation_bytes(load_word(p + 4 * (i + 3)));
    }
    for (; i < chunk; ++i) acc += non_continuation_bytes(load_word(p + 4 * i));
    total += sum_bytes(acc);
    p += 4 * chunk;
  }
  return total;
}

}  // namespace vesk::core::str::count
