// A sampling stage in front of the probe filter for long needles. Every window
// of n bytes contains one of the haystack's 4-byte words sampled every n - 3
// bytes; when a sampled word is not one of the needle's 4-byte substrings (by
// a hashed bit set), none of the n - 3 windows around it can match, and they
// are skipped at once. Around a word that may occur, the probe filter scans
// those windows as usual. It finds the same leftmost match.
#pragma once

#include "core/src/primitive.h"
#include "core/src/str/pattern/probe_filter.h"

namespace vesk::core::str::pattern::detail {

// Shorter needles gain too little over the probe filter alone (which covers 16
// windows per step) to pay for the samples where the needle's words are common.
inline constexpr usize SAMPLE_MIN_NEEDLE = 128;
// Below this many windows the set is not worth building.
inline constexpr usize SAMPLE_MIN_WINDOWS = 4096;

// scan_forward with the sampling stage first. Needs n >= SAMPLE_MIN_NEEDLE.
Scan sample_forward(const ProbeFilter& filter, const u8* haystack, usize haystack_len, const u8* needle,
                    usize n, usize from, ScanBudget& budget);

}  // namespace vesk::core::str::pattern::detail
