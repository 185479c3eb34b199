// Membership in a property stored as alternating run lengths.
//
// OFFSETS holds the lengths of the runs outside and inside the property in
// turn, from code point 0, so that an odd offset index means "inside". The
// offsets are cut into groups wherever a length does not fit a byte; such a
// length stays as the group's last offset, which is never read. A
// SHORT_OFFSET_RUNS entry describes one group: low 21 bits, the code point
// where the group ends (a prefix sum of all lengths); high 11 bits, the index
// of the group's first offset.
#pragma once

#include "core/src/primitive.h"

namespace vesk::core::unicode::unicode_data {

inline constexpr u32 PREFIX_SUM_MASK = (1u << 21) - 1;

template <usize RUNS, usize OFFSETS>
inline bool skip_search(u32 c, const u32 (&short_offset_runs)[RUNS], const u8 (&offsets)[OFFSETS]) {
  // The first group ending after c; a group ending exactly at c is passed by.
  u32 key = c << 11;
  usize lo = 0, hi = RUNS;
  while (lo < hi) {
    usize mid = lo + (hi - lo) / 2;
    if ((short_offset_runs[mid] << 11) <= key) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  usize group = lo;
  if (group >= RUNS) return false;  // past the last group: not reachable for scalar values

  usize offset_idx = short_offset_runs[group] >> 21;
  usize end = group + 1 < RUNS ? short_offset_runs[group + 1] >> 21 : OFFSETS;
  u32 base = group > 0 ? short_offset_runs[group - 1] & PREFIX_SUM_MASK : 0;
  u32 total = c - base;
  u32 prefix_sum = 0;
  for (usize n = end - offset_idx - 1; n > 0; --n) {
    prefix_sum += offsets[offset_idx];
    if (prefix_sum > total) break;
    ++offset_idx;
  }
  return (offset_idx & 1) != 0;
}

}  // namespace vesk::core::unicode::unicode_data
