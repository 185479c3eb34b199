/*
 * Finds a needle in a haystack from either end by choosing among several search methods. An empty
 * needle has its own walk over character boundaries; the step calls run the two-way matcher, while
 * the match calls try a single-byte search or the probe filter first and fall back on that
 * matcher. Progress is written back to the matcher's position or end, so step, match and reject
 * calls can be mixed. Both directions share the probe filter and its budget.
 */
#include "core/src/str/pattern/str_searcher.h"

#include "core/src/slice/memchr.h"
#include "core/src/str/pattern/sample_filter.h"
#include "core/src/str/validations.h"

namespace vesk::core::str::pattern {

namespace {

bool is_char_boundary(const u8* bytes, usize len, usize i) {
  // An index at or past the end counts as a boundary before bytes[i] is read, which also stops the
  // loop in next() at the haystack's end.
  return i == 0 || i >= len || !validations::is_continuation(bytes[i]);
}

// The width of the character at i, or ending at i.
usize width_at(const u8* bytes, usize i) { return validations::utf8_char_width(bytes[i]); }
usize width_before(const u8* bytes, usize i) {
  // Needs i > 0 and i on a boundary. For a 3-byte character ending at i = 3, bytes 2 and 1 are
  // continuation bytes and byte 0 is not, so w stops at 3.
  usize w = 1;
  while (validations::is_continuation(bytes[i - w])) ++w;
  return w;
}

}  // namespace

StrSearcher::StrSearcher(Str haystack, Str needle)
    : haystack_(haystack), needle_(needle), empty_needle_(needle.is_empty()) {
  if (empty_needle_) {
    empty_ = {0, haystack.len(), true, true, false};
    return;
  }
  two_way_ = TwoWaySearcher(needle.bytes(), needle.len(), haystack.len());
  if (needle.len() >= 2) filter_ = detail::choose_probes(needle.bytes(), needle.len());
}

SearchStep StrSearcher::empty_next() {
  if (empty_.is_finished) return SearchStep::Done();
  bool is_match = empty_.is_match_fw;
  // The flag flips on each call, so the match at p is followed by the reject of the character at
  // p. A haystack of one 2-byte character gives Match(0, 0), Reject(0, 2), Match(2, 2), Done.
  empty_.is_match_fw = !empty_.is_match_fw;
  usize p = empty_.position;
  if (is_match) return SearchStep::Match(p, p);
  // Tested once the match at the end has been given, and before width_at, which would read
  // bytes[len].
  if (p == haystack_.len()) {
    empty_.is_finished = true;
    return SearchStep::Done();
  }
  empty_.position += width_at(haystack_.bytes(), p);
  return SearchStep::Reject(p, empty_.position);
}

SearchStep StrSearcher::empty_next_back() {
  if (empty_.is_finished) return SearchStep::Done();
  bool is_match = empty_.is_match_bw;
  empty_.is_match_bw = !empty_.is_match_bw;
  usize e = empty_.end;
  if (is_match) return SearchStep::Match(e, e);
  if (e == 0) {
    empty_.is_finished = true;
    return SearchStep::Done();
  }
  empty_.end -= width_before(haystack_.bytes(), e);
  return SearchStep::Reject(empty_.end, e);
}

SearchStep StrSearcher::next() {
  if (empty_needle_) return empty_next();
  const u8* h = haystack_.bytes();
  const usize len = haystack_.len();
  if (two_way_.position == len) return SearchStep::Done();
  SearchStep step = two_way_.next(h, len, needle_.bytes(), needle_.len(), true);
  if (step.kind == SearchStep::Kind::Reject) {
    // No match starts inside a character, so the reject extends to the next
    // boundary. (A window with memory already starts on one: its first byte
    // is the needle's.)
    while (!is_char_boundary(h, len, step.end)) ++step.end;
    // The matcher has to resume at the widened end, or the next reject would overlap this one.
    if (step.end > two_way_.position) two_way_.position = step.end;
  }
  return step;
}

SearchStep StrSearcher::next_back() {
  if (empty_needle_) return empty_next_back();
  const u8* h = haystack_.bytes();
  if (two_way_.end == 0) return SearchStep::Done();
  SearchStep step = two_way_.next_back(h, needle_.bytes(), needle_.len(), true);
  if (step.kind == SearchStep::Kind::Reject) {
    while (!is_char_boundary(h, haystack_.len(), step.start)) --step.start;
    if (step.start < two_way_.end) two_way_.end = step.start;
  }
  return step;
}

Option<Span> StrSearcher::next_match() {
  if (empty_needle_) {
    for (;;) {
      SearchStep step = empty_next();
      if (step.kind == SearchStep::Kind::Match) return Span{step.start, step.end};
      if (step.kind == SearchStep::Kind::Done) return None;
    }
  }
  const u8* h = haystack_.bytes();
  const usize len = haystack_.len();
  const u8* nd = needle_.bytes();
  const usize n = needle_.len();
  const usize from = two_way_.position;
  // Too few bytes are left for one window. Returning here keeps the window count below from
  // wrapping on its first pass, and storing len ends later forward calls at once.
  if (len - from < n) {
    two_way_.position = len;
    return None;
  }
  if (n == 1) {
    Option<usize> at = slice::memchr::memchr(nd[0], h + from, len - from);
    if (at.is_none()) {
      two_way_.position = len;
      return None;
    }
    usize start = from + at.value();
    two_way_.restart_at(start + 1);
    return Span{start, start + 1};
  }
  usize at = from;
  while (budget_.credit >= 0 && len - at - n + 1 >= detail::SCAN_MIN_WINDOWS) {
    // A 40-byte needle starts with the plain scan and turns to sampling once the probes have been
    // chosen again; one of 128 bytes or more samples from the start.
    const bool sample =
        n >= detail::SAMPLE_MIN_NEEDLE || (n >= detail::SAMPLE_MIN_COMMON && budget_.refilters > 0);
    detail::Scan scan = sample ? detail::sample_forward(filter_, h, len, nd, n, at, budget_)
                               : detail::scan_forward(filter_, h, len, nd, n, at, budget_);
    if (scan.end == detail::ScanEnd::Found) {
      two_way_.restart_at(scan.position + n);
      return Span{scan.position, scan.position + n};
    }
    if (scan.end == detail::ScanEnd::Absent) {
      two_way_.position = len;
      return None;
    }
    // Abandoned or Refilter: no match starts before `at`.
    at = scan.position;
    // The matcher is moved along before the loop can end, so the fallback below starts at the
    // first window not yet ruled out, with no memory of an older one.
    two_way_.restart_at(at);
    if (scan.end == detail::ScanEnd::Abandoned) break;
    detail::refilter(filter_, nd, n, h + at, len - at, budget_);
  }
  SearchStep step = two_way_.next(h, len, nd, n, false);
  if (step.kind == SearchStep::Kind::Match) return Span{step.start, step.end};
  return None;
}

Option<Span> StrSearcher::next_match_back() {
  if (empty_needle_) {
    for (;;) {
      SearchStep step = empty_next_back();
      if (step.kind == SearchStep::Kind::Match) return Span{step.start, step.end};
      if (step.kind == SearchStep::Kind::Done) return None;
    }
  }
  const u8* h = haystack_.bytes();
  const u8* nd = needle_.bytes();
  const usize n = needle_.len();
  const usize end = two_way_.end;
  if (end < n) {
    two_way_.end = 0;
    return None;
  }
  if (n == 1) {
    Option<usize> at = slice::memchr::memrchr(nd[0], h, end);
    if (at.is_none()) {
      two_way_.end = 0;
      return None;
    }
    two_way_.restart_back_at(at.value(), n);
    return Span{at.value(), at.value() + 1};
  }
  usize at = end;
  while (budget_.credit >= 0 && at - n + 1 >= detail::SCAN_MIN_WINDOWS) {
    detail::Scan scan = detail::scan_backward(filter_, h, at, nd, n, budget_);
    if (scan.end == detail::ScanEnd::Found) {
      two_way_.restart_back_at(scan.position, n);
      return Span{scan.position, scan.position + n};
    }
    if (scan.end == detail::ScanEnd::Absent) {
      two_way_.end = 0;
      return None;
    }
    // Abandoned or Refilter: no match ends after `at`.
    at = scan.position;
    two_way_.restart_back_at(at, n);
    if (scan.end == detail::ScanEnd::Abandoned) break;
    // Going backward, the bytes still to be scanned lie below `at`, so the new probes are chosen
    // from the REFILTER_BYTES just before it, or from all of them when fewer remain.
    const usize counted = at < detail::REFILTER_BYTES ? at : detail::REFILTER_BYTES;
    detail::refilter(filter_, nd, n, h + at - counted, counted, budget_);
  }
  SearchStep step = two_way_.next_back(h, nd, n, false);
  if (step.kind == SearchStep::Kind::Match) return Span{step.start, step.end};
  return None;
}

Option<Span> StrSearcher::next_reject() {
  for (;;) {
    // Matches passed over here are consumed: a later next_match() goes on after them, as both use
    // the same forward position.
    SearchStep step = next();
    if (step.kind == SearchStep::Kind::Reject) return Span{step.start, step.end};
    if (step.kind == SearchStep::Kind::Done) return None;
  }
}

Option<Span> StrSearcher::next_reject_back() {
  for (;;) {
    SearchStep step = next_back();
    if (step.kind == SearchStep::Kind::Reject) return Span{step.start, step.end};
    if (step.kind == SearchStep::Kind::Done) return None;
  }
}

}  // namespace vesk::core::str::pattern
