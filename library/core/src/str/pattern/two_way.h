// The two-way string matcher of Crochemore and Perrin: linear time, constant
// space, no allocation.
//
// The needle is cut at a critical position into a left and a right part. A
// window is checked right part first, left to right; a mismatch at offset i
// shifts the window by i - crit + 1. When the right part matches, the left
// part is checked right to left; a mismatch there shifts by the period. A
// periodic needle (its first crit bytes recur one period later) uses the
// short-period variant, which remembers after a period shift how much of the
// window's start already matches (memory); other needles use the long-period
// variant, whose shift is max(crit, n - crit) + 1 and which keeps no memory.
// Before any of this, a window whose last byte is not in the needle's 64-bit
// byte set is skipped whole. The backward search mirrors all of it with its
// own critical position and memory.
#pragma once

#include "core/src/primitive.h"
#include "core/src/str/pattern/search_step.h"

namespace vesk::core::str::pattern {

class TwoWaySearcher {
 public:
  // The memory of the long-period variant: none.
  static constexpr usize NO_MEMORY = ~usize{0};

  TwoWaySearcher() = default;
  // Preprocesses a needle of n >= 1 bytes for a haystack of haystack_len bytes.
  TwoWaySearcher(const u8* needle, usize n, usize haystack_len);

  bool long_period() const { return memory == NO_MEMORY; }
  bool in_byteset(u8 b) const { return (byteset >> (b & 63)) & 1; }

  // The next window from `position` on: Match, or Done when none is left. With
  // report_rejects, each shift first returns Reject(old position, new
  // position) instead; the positions are those of the windows and need not be
  // character boundaries.
  SearchStep next(const u8* haystack, usize haystack_len, const u8* needle, usize n, bool report_rejects);
  // The same backward from `end`: Match, Reject(new end, old end) or Done.
  SearchStep next_back(const u8* haystack, const u8* needle, usize n, bool report_rejects);

  // Moves the forward position (or the backward end), forgetting the memory.
  void restart_at(usize new_position) {
    position = new_position;
    if (!long_period()) memory = 0;
  }
  void restart_back_at(usize new_end, usize n) {
    end = new_end;
    if (!long_period()) memory_back = n;
  }

  usize crit_pos = 0;
  usize crit_pos_back = 0;
  usize period = 1;
  u64 byteset = 0;
  // The start of the next forward window and the end of the next backward one.
  usize position = 0;
  usize end = 0;
  // Short-period variant: the window's first `memory` bytes are known to
  // match (forward), its bytes from `memory_back` on (backward).
  usize memory = 0;
  usize memory_back = 0;
};

}  // namespace vesk::core::str::pattern
