// The candidate filter in front of the two-way searcher. Two bytes of the
// needle, the rarest by a fixed estimate of byte frequencies in text, are
// compared at 16 window starts at once; only windows where both agree are
// compared with the whole needle. It finds the same leftmost (rightmost)
// match as the two-way search, so the searcher may switch between them at any
// window.
//
// Windows that pass the filter but do not match cost work that the two-way
// search would not do. The caller keeps a credit: every scanned window earns
// some, every failed comparison spends some, and once it is below zero the
// scan gives up and the caller continues with the two-way search, which keeps
// the whole search linear.
#pragma once

#include "core/src/primitive.h"

namespace vesk::core::str::pattern::detail {

struct PairFilter {
  usize offset1 = 0;
  usize offset2 = 0;
  u8 byte1 = 0;
  u8 byte2 = 0;
  // The needle's first bytes (at most 16), zero-padded, for whole-block
  // comparisons of short needles.
  u8 head[16] = {};
};

// The filter for a needle of n >= 2 bytes: two different offsets, whose bytes
// differ unless all of the needle's bytes are the same.
PairFilter choose_pair(const u8* needle, usize n);

// The scans need one whole 16-byte block of window starts.
inline constexpr usize SCAN_MIN_WINDOWS = 16;
// The credit a searcher starts with, and its ceiling.
inline constexpr isize SCAN_CREDIT_START = 4096;
inline constexpr isize SCAN_CREDIT_MAX = isize{1} << 28;

enum class ScanEnd : u8 {
  // `position` is the start of the leftmost (rightmost) matching window.
  Found,
  // No window matches.
  Absent,
  // The credit ran out. Forward: no window before `position` matches, the
  // search goes on from there. Backward: no window after those ending by
  // `position` matches, the search goes on with that end.
  Abandoned,
};

struct Scan {
  ScanEnd end;
  usize position;
};

// The leftmost window start in from..=haystack_len - n whose bytes equal the
// needle. Needs haystack_len - n + 1 >= SCAN_MIN_WINDOWS and from <=
// haystack_len - n.
Scan scan_forward(const PairFilter& filter, const u8* haystack, usize haystack_len, const u8* needle, usize n,
                  usize from, isize& credit);
// The rightmost window start in 0..=end - n whose bytes equal the needle.
// Needs end - n + 1 >= SCAN_MIN_WINDOWS.
Scan scan_backward(const PairFilter& filter, const u8* haystack, usize end, const u8* needle, usize n,
                   isize& credit);

}  // namespace vesk::core::str::pattern::detail
