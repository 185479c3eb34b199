#include "core/src/str/pattern/pair_filter.h"

namespace vesk::core::str::pattern::detail {

namespace {

// How common a byte is in text, higher for more common: a rough blend of prose
// in several languages, source code and UTF-8. Only the order matters.
constexpr u8 frequency(u8 b) {
  constexpr char by_frequency[] = "etaoinsrhldcumfpgwybvkxjqz";
  if (b == ' ') return 255;
  for (usize i = 0; i + 1 < sizeof by_frequency; ++i)
    if (static_cast<u8>(by_frequency[i]) == b) return static_cast<u8>(250 - 4 * i);
  if (b == '\n' || b == ',' || b == '.') return 190;
  if (b >= '0' && b <= '9') return 165;
  if (b >= 'A' && b <= 'Z') return 150;
  if (b == '\t' || b == '\r') return 140;
  if (b >= 0x21 && b < 0x7F) return 130;
  // Continuation bytes, then the lead bytes of 2- and 3-byte sequences.
  if (b >= 0x80 && b <= 0xBF) return 120;
  if (b >= 0xC2 && b <= 0xEF) return 100;
  if (b == 0) return 40;
  return 20;
}

struct FrequencyTable {
  u8 rank[256];
};

constexpr FrequencyTable make_table() {
  FrequencyTable t{};
  for (usize b = 0; b < 256; ++b) t.rank[b] = frequency(static_cast<u8>(b));
  return t;
}

constexpr FrequencyTable TABLE = make_table();

}  // namespace

PairFilter choose_pair(const u8* needle, usize n) {
  usize first = 0;
  for (usize i = 1; i < n; ++i)
    if (TABLE.rank[needle[i]] < TABLE.rank[needle[first]]) first = i;
  // The rarest other byte value; failing that (a needle of one repeated
  // byte), the offset farthest from the first.
  usize second = n;
  for (usize i = 0; i < n; ++i) {
    if (needle[i] == needle[first]) continue;
    if (second == n || TABLE.rank[needle[i]] < TABLE.rank[needle[second]]) second = i;
  }
  if (second == n) {
    first = 0;
    second = n - 1;
  }
  PairFilter f;
  f.offset1 = first;
  f.offset2 = second;
  f.byte1 = needle[first];
  f.byte2 = needle[second];
  for (usize i = 0; i < n && i < 16; ++i) f.head[i] = needle[i];
  return f;
}

}  // namespace vesk::core::str::pattern::detail
