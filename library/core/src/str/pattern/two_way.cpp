/*
 * Prepares a needle once, then finds its occurrences by sliding a window over the haystack from
 * either end. The constructor computes the cuts, the shift and the byte set; next() and
 * next_back() each pick one of four instances of a search loop. The loops keep position, end and
 * memory in the searcher itself, so a call resumes where the last one stopped, and each call must
 * pass the needle that was prepared.
 */
#include "core/src/str/pattern/two_way.h"

namespace vesk::core::str::pattern {

namespace {

struct Suffix {
  usize start;
  usize period;
};

// The maximal suffix of the needle under the byte order (under the reversed
// order when `reversed`), and its period. `left` is the best suffix so far,
// `right` the candidate compared with it at `offset`.
Suffix maximal_suffix(const u8* needle, usize n, bool reversed) {
  usize left = 0;
  usize right = 1;
  usize offset = 0;
  usize period = 1;
  while (right + offset < n) {
    u8 a = needle[right + offset];
    u8 b = needle[left + offset];
    if (reversed ? a > b : a < b) {
      // The candidate is smaller: everything up to here is one period.
      right += offset + 1;
      offset = 0;
      period = right - left;
    } else if (a == b) {
      if (offset + 1 == period) {
        right += offset + 1;
        offset = 0;
      } else {
        ++offset;
      }
    } else {
      // The candidate is larger and becomes the best suffix.
      left = right;
      right += 1;
      offset = 0;
      period = 1;
    }
  }
  return {left, period};
}

// The same over the reversed needle, stopping once the period reaches the
// needle's known period; the result counts from the needle's end.
usize reverse_maximal_suffix(const u8* needle, usize n, usize known_period, bool reversed) {
  usize left = 0;
  usize right = 1;
  usize offset = 0;
  usize period = 1;
  while (right + offset < n) {
    u8 a = needle[n - 1 - (right + offset)];
    u8 b = needle[n - 1 - (left + offset)];
    if (reversed ? a > b : a < b) {
      right += offset + 1;
      offset = 0;
      period = right - left;
    } else if (a == b) {
      if (offset + 1 == period) {
        right += offset + 1;
        offset = 0;
      } else {
        ++offset;
      }
    } else {
      left = right;
      right += 1;
      offset = 0;
      period = 1;
    }
    if (period == known_period) break;
  }
  return left;
}

bool bytes_equal(const u8* a, const u8* b, usize n) {
  for (usize i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// LONG guards each write to memory because long_period() recognizes its variant by NO_MEMORY in
// that field; an unguarded write would switch the search to the other variant.
template <bool REPORT, bool LONG>
SearchStep search_forward(TwoWaySearcher& s, const u8* haystack, usize haystack_len, const u8* needle,
                          usize n) {
  const usize old = s.position;
  for (;;) {
    // A shift is at most n and is made only from a window that fits, so it cannot carry position
    // past haystack_len and make this subtraction wrap.
    if (haystack_len - s.position < n) {
      s.position = haystack_len;
      if (REPORT && old != haystack_len) return SearchStep::Reject(old, haystack_len);
      return SearchStep::Done();
    }
    if (REPORT && old != s.position) return SearchStep::Reject(old, s.position);
    const u8* window = haystack + s.position;
    if (!s.in_byteset(window[n - 1])) {
      s.position += n;
      if (!LONG) s.memory = 0;
      continue;
    }
    usize i = LONG || s.crit_pos > s.memory ? s.crit_pos : s.memory;
    while (i < n && needle[i] == window[i]) ++i;
    if (i < n) {
      // With "abab" (crit_pos 1) on the window "abaa" the mismatch is at i = 3, so the window
      // moves by 3. Memory is cleared, as it holds only after a shift by the period.
      s.position += i - s.crit_pos + 1;
      if (!LONG) s.memory = 0;
      continue;
    }
    const usize low = LONG ? 0 : s.memory;
    usize j = s.crit_pos;
    while (j > low && needle[j - 1] == window[j - 1]) --j;
    if (j > low) {
      s.position += s.period;
      // The new window's first n - period bytes were just matched as the end of the old one. For
      // "abab" on "bbabab" the left part fails at position 0, the window moves to 2 with memory 2,
      // and only its bytes 2 and 3 are compared.
      if (!LONG) s.memory = n - s.period;
      continue;
    }
    const usize at = s.position;
    s.position += n;
    if (!LONG) s.memory = 0;
    return SearchStep::Match(at, at + n);
  }
}

template <bool REPORT, bool LONG>
SearchStep search_backward(TwoWaySearcher& s, const u8* haystack, const u8* needle, usize n) {
  const usize old = s.end;
  for (;;) {
    if (s.end < n) {
      s.end = 0;
      if (REPORT && old != 0) return SearchStep::Reject(0, old);
      return SearchStep::Done();
    }
    if (REPORT && old != s.end) return SearchStep::Reject(s.end, old);
    const u8* window = haystack + s.end - n;
    if (!s.in_byteset(window[0])) {
      s.end -= n;
      if (!LONG) s.memory_back = n;
      continue;
    }
    const usize crit = s.crit_pos_back;
    usize i = LONG || crit < s.memory_back ? crit : s.memory_back;
    while (i > 0 && needle[i - 1] == window[i - 1]) --i;
    if (i > 0) {
      s.end -= crit - (i - 1);
      if (!LONG) s.memory_back = n;
      continue;
    }
    const usize high = LONG ? n : s.memory_back;
    usize j = crit;
    while (j < high && needle[j] == window[j]) ++j;
    if (j < high) {
      s.end -= s.period;
      // The bytes from period on in the new window are the first n - period bytes of the old one,
      // which have just matched, so the next check can leave them out.
      if (!LONG) s.memory_back = s.period;
      continue;
    }
    const usize at = s.end - n;
    s.end = at;
    if (!LONG) s.memory_back = n;
    return SearchStep::Match(at, at + n);
  }
}

}  // namespace

TwoWaySearcher::TwoWaySearcher(const u8* needle, usize n, usize haystack_len)
    : position(0), end(haystack_len) {
  usize crit = 0;
  usize per = 1;
  if (n > 1) {
    Suffix lt = maximal_suffix(needle, n, false);
    Suffix gt = maximal_suffix(needle, n, true);
    // The later of the two starts becomes the critical position. For "abab" the byte order gives
    // start 1 and the reversed order start 0, both with period 2, so crit is 1 and per is 2.
    Suffix s = lt.start > gt.start ? lt : gt;
    crit = s.start;
    per = s.period;
  }
  // Only the low 6 bits count, so '!' and 'a' share bit 33. A shared bit merely lets a window
  // through to the full comparison; it cannot drop a match.
  for (usize i = 0; i < n; ++i) byteset |= u64{1} << (needle[i] & 63);
  crit_pos = crit;
  // crit + per is at most n, so the read stays inside the needle. "abc" gives crit 2 and per 1;
  // "ab" differs from "bc", so its shift becomes max(2, 1) + 1 = 3.
  if (bytes_equal(needle, needle + per, crit)) {
    usize back_lt = reverse_maximal_suffix(needle, n, per, false);
    usize back_gt = reverse_maximal_suffix(needle, n, per, true);
    crit_pos_back = n - (back_lt > back_gt ? back_lt : back_gt);
    period = per;
    memory = 0;
    memory_back = n;
  } else {
    crit_pos_back = crit;
    period = (crit > n - crit ? crit : n - crit) + 1;
    memory = NO_MEMORY;
    memory_back = NO_MEMORY;
  }
}

SearchStep TwoWaySearcher::next(const u8* haystack, usize haystack_len, const u8* needle, usize n,
                                bool report_rejects) {
  if (long_period()) {
    return report_rejects ? search_forward<true, true>(*this, haystack, haystack_len, needle, n)
                          : search_forward<false, true>(*this, haystack, haystack_len, needle, n);
  }
  return report_rejects ? search_forward<true, false>(*this, haystack, haystack_len, needle, n)
                        : search_forward<false, false>(*this, haystack, haystack_len, needle, n);
}

SearchStep TwoWaySearcher::next_back(const u8* haystack, const u8* needle, usize n, bool report_rejects) {
  if (long_period()) {
    return report_rejects ? search_backward<true, true>(*this, haystack, needle, n)
                          : search_backward<false, true>(*this, haystack, needle, n);
  }
  return report_rejects ? search_backward<true, false>(*this, haystack, needle, n)
                        : search_backward<false, false>(*this, haystack, needle, n);
}

}  // namespace vesk::core::str::pattern
