// A sampling stage in front of the probe filter for long needles. Every window
// of n bytes contains one of the haystack's 8-byte words sampled every n - 7
// bytes; when a sampled word is not one of the needle's 8-byte substrings (by
// a hashed bit set), none of the n - 7 windows around it can match, and they
// are skipped at once. Around a word that may occur, the probe filter scans
// those windows as usual. It finds the same leftmost match.
//
// Eight bytes make a word rare even where every single byte is common (four
// letters of DNA, two of a script with 2-byte characters).
#pragma once

#include "core/src/primitive.h"
#include "core/src/str/pattern/probe_filter.h"

namespace vesk::core::str::pattern::detail {

inline constexpr usize SAMPLE_WORD = 8;
// Shorter needles gain too little over the probe filter alone (which covers 16
// windows per step) to pay for the samples, unless the probe filter misses
// often: then from SAMPLE_MIN_COMMON bytes on, once its probes had to be
// chosen again.
inline constexpr usize SAMPLE_MIN_NEEDLE = 128;
inline constexpr usize SAMPLE_MIN_COMMON = 32;
// Below this many windows the set is not worth building.
inline constexpr usize SAMPLE_MIN_WINDOWS = 4096;

// scan_forward with the sampling stage first. Needs n >= SAMPLE_MIN_COMMON.
Scan sample_forward(const ProbeFilter& filter, const u8* haystack, usize haystack_len, const u8* needle,
                    usize n, usize from, ScanBudget& budget);

}  // namespace vesk::core::str::pattern::detail
