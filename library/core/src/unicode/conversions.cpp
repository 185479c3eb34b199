/*
 * Maps one character to its lower, upper or title case. The entry points answer small code points
 * by arithmetic and send the rest to a binary search of their plane's tables, ranges first and
 * then multi-character entries. A character found in neither maps to itself.
 */
#include "core/src/unicode/conversions.h"

namespace vesk::core::unicode::unicode_data::conversions {

namespace {

constexpr CaseMapping single(char32_t c) { return CaseMapping{{c, 0, 0}}; }

// Looks c up in one plane's tables: true with the result when it has an entry.
bool search(const PlaneTables& t, u32 c, CaseMapping& out) {
  u32 plane = c & ~u32{0xFFFF};
  u16 low = static_cast<u16>(c);

  // The range entry with the greatest first code point not above c.
  usize lo = 0, hi = t.range_count;
  while (lo < hi) {
    usize mid = lo + (hi - lo) / 2;
    if (t.ranges[mid].first <= low) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo > 0) {
    const RangeEntry& r = t.ranges[lo - 1];
    // With first 0x100, last_offset 0x2F and EVERY_OTHER set, 0x102 has offset 2 and matches,
    // while 0x101 has offset 1 and goes on to the multi search.
    u32 offset = u32{low} - r.first;
    if (offset <= r.last_offset && ((r.flags & EVERY_OTHER) == 0 || (offset & 1) == 0)) {
      // The cast wraps the sum to 16 bits, so a large delta moves downwards: 0xE0 + 0xFFE0 gives
      // 0xC0.
      out = single(static_cast<char32_t>(plane | static_cast<u16>(low + r.delta)));
      return true;
    }
  }

  lo = 0;
  hi = t.multi_count;
  while (lo < hi) {
    usize mid = lo + (hi - lo) / 2;
    u16 source = t.multi[mid].source;
    if (source == low) {
      const u16* chars = t.multi[mid].chars;
      for (usize i = 0; i < 3; ++i)
        out.chars[i] = chars[i] == 0 ? 0 : static_cast<char32_t>(plane | chars[i]);
      return true;
    }
    if (source < low) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // On a miss out was never written, so callers must not read it.
  return false;
}

CaseMapping lookup(const PlaneTables (&tables)[2], char32_t c) {
  u32 v = static_cast<u32>(c);
  CaseMapping out;
  if (v <= 0x1FFFF && search(tables[v >> 16], v, out)) return out;
  return single(c);
}

}  // namespace

CaseMapping to_lower(char32_t c) {
  u32 v = static_cast<u32>(c);
  // The subtraction is unsigned: anything below 'A' wraps to a huge value and fails the one
  // comparison.
  if (v < 0xC0) return single(v - 'A' < 26 ? static_cast<char32_t>(v | 0x20) : c);
  return lookup(LOWER, c);
}

CaseMapping to_upper(char32_t c) {
  u32 v = static_cast<u32>(c);
  if (v < 0xB5) return single(v - 'a' < 26 ? static_cast<char32_t>(v & ~u32{0x20}) : c);
  return lookup(UPPER, c);
}

CaseMapping to_title(char32_t c) {
  u32 v = static_cast<u32>(c);
  if (v < 0xB5) return single(v - 'a' < 26 ? static_cast<char32_t>(v & ~u32{0x20}) : c);
  CaseMapping out;
  // A direct search, since lookup would turn a miss into c and hide the upper-case fallback.
  if (v <= 0x1FFFF && search(TITLE[v >> 16], v, out)) return out;
  return lookup(UPPER, c);
}

}  // namespace vesk::core::unicode::unicode_data::conversions
