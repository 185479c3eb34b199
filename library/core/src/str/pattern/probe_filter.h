// The candidate filter in front of the two-way searcher. Two to four bytes of
// the needle (the probes) are compared at 16 window starts at once; only
// windows where all of them agree are compared with the whole needle. It finds
// the same leftmost (rightmost) match as the two-way search, whichever bytes
// it probes, so the searcher may switch between them, or change the probes,
// at any window.
//
// The first probes are the needle's two rarest bytes by a fixed estimate of
// byte frequencies in text. Where that estimate is wrong (a small alphabet,
// a script whose every byte is common), most windows pass and fail the
// comparison. The scan counts such misses; when they come more often than
// one in REFILTER_RATE windows, the caller counts the bytes of the haystack
// ahead and chooses the probes again from those counts, as many as make a
// false hit rare. Each new choice must be expected to halve the misses seen,
// and the next one waits for twice as many windows as the last, so the
// choices cannot take turns.
//
// Windows that pass the filter but do not match cost work that the two-way
// search would not do. The caller also keeps a credit: every scanned window
// earns some, every miss spends some, and once it is below zero the scan gives
// up and the caller continues with the two-way search, which keeps the whole
// search linear.
#pragma once

#include "core/src/primitive.h"

namespace vesk::core::str::pattern::detail {

inline constexpr usize MAX_PROBES = 4;

struct ProbeFilter {
  // Probe k: needle[offset[k]] == byte[k]; the offsets differ.
  usize offset[MAX_PROBES] = {};
  u8 byte[MAX_PROBES] = {};
  u8 count = 0;
  // The needle's first bytes (at most 16), zero-padded, for whole-block
  // comparisons of short needles.
  u8 head[16] = {};
};

// The first filter for a needle of n >= 2 bytes: two probes at different
// offsets, whose bytes differ unless all of the needle's bytes are the same.
ProbeFilter choose_probes(const u8* needle, usize n);

// The scans need one whole 16-byte block of window starts.
inline constexpr usize SCAN_MIN_WINDOWS = 16;
// The credit a searcher starts with, and its ceiling.
inline constexpr isize SCAN_CREDIT_START = 4096;
inline constexpr isize SCAN_CREDIT_MAX = isize{1} << 28;
// The misses seen are judged in runs of REFILTER_MISSES: a run spread over
// fewer than REFILTER_MISSES * REFILTER_RATE windows asks for new probes.
inline constexpr usize REFILTER_MISSES = 32;
inline constexpr usize REFILTER_RATE = 128;
// New probes are chosen from the counts of up to REFILTER_BYTES haystack
// bytes, and only while at least that many windows are left to scan.
inline constexpr usize REFILTER_BYTES = 4096;
// After a choice, the windows to scan before the next one (doubling each
// time), and the most choices per searcher.
inline constexpr usize REFILTER_HOLD = usize{1} << 16;
inline constexpr u8 REFILTER_MAX = 8;

// What the scans of one searcher have spent and seen, kept across scans.
struct ScanBudget {
  isize credit = SCAN_CREDIT_START;
  // The current run: windows scanned and misses.
  usize windows = 0;
  usize misses = 0;
  // Windows still to scan before the probes may be chosen again.
  usize hold = 0;
  u8 refilters = 0;
};

enum class ScanEnd : u8 {
  // `position` is the start of the leftmost (rightmost) matching window.
  Found,
  // No window matches.
  Absent,
  // The credit ran out. Forward: no window before `position` matches, the
  // search goes on from there. Backward: no window after those ending by
  // `position` matches, the search goes on with that end.
  Abandoned,
  // The probes miss too often: as Abandoned, but the scan may go on after
  // refilter().
  Refilter,
};

struct Scan {
  ScanEnd end;
  usize position;
};

// Chooses the probes again from the bytes bytes[0..len) of the haystack (those
// the scan reaches next), and starts the wait for the next choice. The old
// probes stay unless the new ones are expected to miss at most half as often
// as the run that asked for them.
void refilter(ProbeFilter& filter, const u8* needle, usize n, const u8* bytes, usize len, ScanBudget& budget);

// The leftmost window start in from..=last (at most haystack_len - n) whose
// bytes equal the needle. Needs at least SCAN_MIN_WINDOWS windows there.
Scan scan_forward(const ProbeFilter& filter, const u8* haystack, usize haystack_len, const u8* needle,
                  usize n, usize from, ScanBudget& budget, usize last = ~usize{0});
// The rightmost window start in 0..=end - n whose bytes equal the needle.
// Needs end - n + 1 >= SCAN_MIN_WINDOWS.
Scan scan_backward(const ProbeFilter& filter, const u8* haystack, usize end, const u8* needle, usize n,
                   ScanBudget& budget);

}  // namespace vesk::core::str::pattern::detail
