// StrSearcher: the occurrences of a text in a haystack text, forward and
// backward, as search steps or as matches.
//
// The forward and the backward walk are independent: each covers the whole
// haystack. Matches found in one direction do not overlap (after a match the
// walk goes on at its end).
#pragma once

#include "core/src/export.h"
#include "core/src/option/option.h"
#include "core/src/primitive.h"
#include "core/src/str/pattern/probe_filter.h"
#include "core/src/str/pattern/search_step.h"
#include "core/src/str/pattern/two_way.h"
#include "core/src/str/str.h"

namespace vesk::core::str::pattern {

class StrSearcher {
 public:
  VESK_EXPORT StrSearcher(Str haystack, Str needle);

  Str haystack() const { return haystack_; }
  Str needle() const { return needle_; }

  // The next step forward. Each Reject covers bytes the two-way search skipped,
  // its end moved on to the next character boundary. An empty needle matches
  // at every character boundary: Match(p, p) and Reject(p, p + width of the
  // character at p) alternate from Match(0, 0) to Match(len, len), then Done.
  VESK_EXPORT SearchStep next();
  // The same backward, from the end: Rejects start on character boundaries.
  VESK_EXPORT SearchStep next_back();

  // The next match, skipping the rejects.
  VESK_EXPORT Option<Span> next_match();
  VESK_EXPORT Option<Span> next_match_back();
  // The next reject, skipping the matches.
  VESK_EXPORT Option<Span> next_reject();
  VESK_EXPORT Option<Span> next_reject_back();

  // Whether next_match and next_match_back may still use the probe filter (it
  // is given up for good on haystacks where it keeps failing), and how often
  // its probes were chosen again from the haystack's bytes.
  bool filter_in_use() const { return budget_.credit >= 0; }
  usize refilters() const { return budget_.refilters; }
  const detail::ProbeFilter& filter() const { return filter_; }

 private:
  SearchStep empty_next();
  SearchStep empty_next_back();

  struct EmptyNeedle {
    usize position;
    usize end;
    bool is_match_fw;
    bool is_match_bw;
    bool is_finished;
  };

  Str haystack_;
  Str needle_;
  // Set for an empty needle, whose walk is `empty_`; otherwise `two_way_` and
  // the filter (for needles of 2 bytes or more) are used.
  bool empty_needle_;
  EmptyNeedle empty_{};
  TwoWaySearcher two_way_;
  detail::ProbeFilter filter_;
  detail::ScanBudget budget_;
};

}  // namespace vesk::core::str::pattern
