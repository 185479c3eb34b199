#include "core/src/str/pattern/sample_filter.h"

namespace vesk::core::str::pattern::detail {

namespace {

constexpr u32 SET_BITS = 14;
constexpr usize WORD = SAMPLE_WORD;

u32 load32(const u8* p) {
  u32 w;
  __builtin_memcpy(&w, p, 4);
  return w;
}

// The slot of the 8-byte word at p.
u32 slot(const u8* p) { return ((load32(p) * 0x9E3779B1u) ^ load32(p + 4)) * 0x85EBCA77u >> (32 - SET_BITS); }

// The needle's 8-byte substrings, hashed into 16384 bits.
class WordSet {
 public:
  WordSet(const u8* needle, usize n) {
    for (u32& w : bits_) w = 0;
    for (usize i = 0; i + WORD <= n; ++i) {
      u32 s = slot(needle + i);
      bits_[s >> 5] |= u32{1} << (s & 31);
    }
  }
  bool may_contain(const u8* word) const {
    u32 s = slot(word);
    return (bits_[s >> 5] >> (s & 31)) & 1;
  }

 private:
  u32 bits_[(1u << SET_BITS) / 32];
};

}  // namespace

Scan sample_forward(const ProbeFilter& filter, const u8* haystack, usize haystack_len, const u8* needle,
                    usize n, usize from, ScanBudget& budget) {
  const usize last = haystack_len - n;
  if (last - from + 1 < SAMPLE_MIN_WINDOWS)
    return scan_forward(filter, haystack, haystack_len, needle, n, from, budget);
  const WordSet set(needle, n);
  // The word at p + n - 8 lies inside every window from p to p + n - 8.
  const usize span = n - WORD + 1;
  usize p = from;
  // Where the needle's words are common in the haystack, sampling costs more
  // than it skips: past 64 samples, more than one in eight hitting ends it, also
  // within a run of words that may occur.
  usize samples = 0;
  usize hits = 0;
  auto worth_it = [&] { return samples < 64 || 8 * hits <= samples; };
  while (last - p + 1 >= 4 * span && worth_it()) {
    samples += 4;
    const u8* w = haystack + p + n - WORD;
    bool a = set.may_contain(w);
    bool b = set.may_contain(w + span);
    bool c = set.may_contain(w + 2 * span);
    bool d = set.may_contain(w + 3 * span);
    if (!(a | b | c | d)) {
      p += 4 * span;
      continue;
    }
    // Scan the windows around the first word that may occur and around the
    // ones right after it that may occur too; the windows before them are
    // ruled out by the words before it.
    ++hits;
    usize skip = a ? 0 : b ? 1 : c ? 2 : 3;
    p += skip * span;
    usize upper = p + span - 1;
    while (upper + span <= last && worth_it() && set.may_contain(haystack + upper + n - WORD + 1)) {
      upper += span;
      ++samples;
      ++hits;
    }
    Scan s = scan_forward(filter, haystack, haystack_len, needle, n, p, budget, upper);
    if (s.end != ScanEnd::Absent) return s;
    p = upper + 1;
  }
  if (p > last) return {ScanEnd::Absent, 0};
  if (last - p + 1 < SCAN_MIN_WINDOWS) p = last + 1 - SCAN_MIN_WINDOWS;
  return scan_forward(filter, haystack, haystack_len, needle, n, p, budget);
}

}  // namespace vesk::core::str::pattern::detail
