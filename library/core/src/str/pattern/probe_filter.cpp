#include "core/src/str/pattern/probe_filter.h"

#include "core/src/str/validations.h"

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
  // The lead bytes of 2- and 3-byte sequences, then continuation bytes: a
  // script's few lead bytes start every one of its characters, while its
  // letters spread over many continuation bytes.
  if (b >= 0xC2 && b <= 0xEF) return 120;
  if (b >= 0x80 && b <= 0xBF) return 100;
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

void set_head(ProbeFilter& f, const u8* needle, usize n) {
  for (usize i = 0; i < n && i < 16; ++i) f.head[i] = needle[i];
}

// The byte counts of bytes[0..len), len <= REFILTER_BYTES. Four tables in
// turn keep a run of one byte from waiting on its own increments.
struct ByteCounts {
  u32 count[256];
  u32 total;

  ByteCounts(const u8* bytes, usize len) : total(static_cast<u32>(len)) {
    u16 part[4][256] = {};
    usize i = 0;
    for (; i + 4 <= len; i += 4) {
      ++part[0][bytes[i]];
      ++part[1][bytes[i + 1]];
      ++part[2][bytes[i + 2]];
      ++part[3][bytes[i + 3]];
    }
    for (; i < len; ++i) ++part[0][bytes[i]];
    for (usize b = 0; b < 256; ++b) count[b] = u32{part[0][b]} + part[1][b] + part[2][b] + part[3][b];
  }
};

// A lead byte followed by a continuation byte says little that the
// continuation byte does not: each script has only a few lead bytes.
bool redundant(const u8* needle, usize n, usize i) {
  return needle[i] >= 0xC0 && i + 1 < n && validations::is_continuation(needle[i + 1]);
}

// The probes for the haystack counted: in turn the offset whose byte is the
// rarest there, a byte already probed counting as that much more common (so
// that a small alphabet's probes take different letters), and among equals
// the one farthest from the probes so far; until a window is expected to pass
// them all at most once in 1024 times.
ProbeFilter choose_counted(const u8* needle, usize n, const ByteCounts& counts) {
  ProbeFilter f;
  set_head(f, needle, n);
  u64 expected = 1;  // the product of (count + 1) over the probes
  u64 scale = 1;     // total ^ probes
  while (f.count < MAX_PROBES) {
    bool found = false;
    u64 best_key = 0;
    usize best_gap = 0;
    usize best = 0;
    for (int pass = 0; pass < 2 && !found; ++pass) {
      // Redundant lead bytes only when nothing else is left for a second probe.
      if (pass == 1 && f.count >= 2) break;
      for (usize i = 0; i < n; ++i) {
        if (pass == 0 && redundant(needle, n, i)) continue;
        usize gap = n;
        u64 uses = 1;
        bool taken = false;
        for (usize k = 0; k < f.count; ++k) {
          usize d = i > f.offset[k] ? i - f.offset[k] : f.offset[k] - i;
          if (d == 0) taken = true;
          if (d < gap) gap = d;
          if (f.byte[k] == needle[i]) ++uses;
        }
        if (taken) continue;
        u64 key = u64{counts.count[needle[i]] + 1} * uses;
        if (!found || key < best_key || (key == best_key && gap > best_gap)) {
          found = true;
          best_key = key;
          best_gap = gap;
          best = i;
        }
      }
    }
    if (!found) break;
    f.offset[f.count] = best;
    f.byte[f.count] = needle[best];
    ++f.count;
    expected *= counts.count[needle[best]] + 1;
    scale *= counts.total;
    if (f.count >= 2 && expected * 1024 <= scale) break;
  }
  return f;
}

}  // namespace

ProbeFilter choose_probes(const u8* needle, usize n) {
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
  ProbeFilter f;
  f.count = 2;
  f.offset[0] = first;
  f.offset[1] = second;
  f.byte[0] = needle[first];
  f.byte[1] = needle[second];
  set_head(f, needle, n);
  return f;
}

void refilter(ProbeFilter& filter, const u8* needle, usize n, const u8* bytes, usize len,
              ScanBudget& budget) {
  const ByteCounts counts(bytes, len < REFILTER_BYTES ? len : REFILTER_BYTES);
  ProbeFilter next = choose_counted(needle, n, counts);
  // Expected misses per window: expected / scale; seen: misses / windows.
  u64 expected = 1;
  u64 scale = 1;
  for (usize k = 0; k < next.count; ++k) {
    expected *= counts.count[next.byte[k]] + 1;
    scale *= counts.total;
  }
  // A scan asks with fewer windows than this; the bound keeps the products
  // within 64 bits.
  const u64 windows =
      budget.windows < REFILTER_MISSES * REFILTER_RATE ? budget.windows : REFILTER_MISSES * REFILTER_RATE;
  if (next.count >= 2 && expected * windows * 2 <= budget.misses * scale) filter = next;
  budget.hold = REFILTER_HOLD << budget.refilters;
  ++budget.refilters;
  budget.windows = 0;
  budget.misses = 0;
}

}  // namespace vesk::core::str::pattern::detail
