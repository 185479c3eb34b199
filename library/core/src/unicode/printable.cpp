/*
 * Decides whether a character can be shown unescaped. Code points below 0x100 are settled by
 * comparisons, planes 0 and 1 by check over compressed tables, and higher ones by a scan of
 * excluded ranges.
 */
#include "core/src/unicode/printable.h"

namespace vesk::core::unicode::printable {

namespace detail {

bool check(u16 low, const PlaneTables& t) {
  u8 high = static_cast<u8>(low >> 8);
  u8 low_byte = static_cast<u8>(low);
  usize start = 0;
  for (usize i = 0; i < t.singleton_count; ++i) {
    const SingletonPair& p = t.singletons[i];
    // start and end track this pair's slice of singleton_lows, so start must advance past skipped
    // pairs too.
    usize end = start + p.count;
    if (p.high == high) {
      for (usize j = start; j < end; ++j)
        if (t.singleton_lows[j] == low_byte) return false;
    } else if (p.high > high) {
      break;
    }
    start = end;
  }

  // Runs of 5 and 3 make 0 to 4 printable and 5 to 7 not: for 6, x falls to 1, current flips to
  // false, and 1 - 3 stops the loop.
  i32 x = low;
  bool current = true;
  for (usize i = 0; i < t.run_bytes;) {
    i32 v = t.runs[i++];
    if (v & 0x80) v = ((v & 0x7F) << 8) | t.runs[i++];
    x -= v;
    if (x < 0) break;
    current = !current;
  }
  return current;
}

}  // namespace detail

bool is_printable(char32_t c) {
  u32 v = static_cast<u32>(c);
  if (v < 0x20) return false;
  if (v < 0x7F) return true;
  // Latin-1, as the tables give it: controls, the no-break space and the soft
  // hyphen are not printable.
  if (v < 0x100) return v > 0xA0 && v != 0xAD;
  if (v < 0x20000) return detail::check(static_cast<u16>(v), detail::PLANES[v >> 16]);
  for (usize i = 0; i < detail::HIGH_NOT_PRINTABLE_COUNT; ++i)
    if (v >= detail::HIGH_NOT_PRINTABLE[i].first && v <= detail::HIGH_NOT_PRINTABLE[i].last) return false;
  return true;
}

}  // namespace vesk::core::unicode::printable
