// The probe filter's scans with SSE2 (part of the target's baseline): one
// 16-byte load per probe gives 16 window starts at once. All loads stay inside
// the haystack.
#include <emmintrin.h>

#include <bit>

#include "core/src/str/pattern/probe_filter.h"

namespace vesk::core::str::pattern::detail {

namespace {

// What a filter hit that does not match costs beyond the bytes compared.
constexpr isize MISS_COST = 8;

__m128i load(const u8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

bool same16(const u8* a, const u8* b) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(load(a), load(b))) == 0xFFFF;
}

// The scans over a filter of K probes.
template <usize K>
class Scanner {
 public:
  Scanner(const ProbeFilter& filter, const u8* haystack, const u8* needle, usize n, ScanBudget& budget)
      : filter_(filter), haystack_(haystack), needle_(needle), n_(n), budget_(budget) {
    for (usize k = 0; k < K; ++k) {
      at_[k] = haystack + filter.offset[k];
      splat_[k] = _mm_set1_epi8(static_cast<char>(filter.byte[k]));
    }
  }

  // 0xFF in each byte whose window start q + i passes the filter.
  __m128i hits(usize q) const {
    __m128i x = _mm_cmpeq_epi8(load(at_[0] + q), splat_[0]);
    for (usize k = 1; k < K; ++k) x = _mm_and_si128(x, _mm_cmpeq_epi8(load(at_[k] + q), splat_[k]));
    return x;
  }
  __m128i hits_aligned(usize q) const {
    __m128i x = _mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(at_[0] + q)), splat_[0]);
    for (usize k = 1; k < K; ++k) x = _mm_and_si128(x, _mm_cmpeq_epi8(load(at_[k] + q), splat_[k]));
    return x;
  }
  // One bit per window start q..q+15 that passes the filter.
  u32 block(usize q) const { return static_cast<u32>(_mm_movemask_epi8(hits(q))); }
  // Whether any of the 64 window starts q..q+63 passes; at_[0] + q is 16-byte
  // aligned.
  bool any64(usize q) const {
    __m128i a = _mm_or_si128(hits_aligned(q), hits_aligned(q + 16));
    __m128i b = _mm_or_si128(hits_aligned(q + 32), hits_aligned(q + 48));
    return _mm_movemask_epi8(_mm_or_si128(a, b)) != 0;
  }
  // The first window start after q whose first probe is 16-byte aligned, and
  // the last one at or before q.
  usize aligned_after(usize q) const { return q + 16 - (reinterpret_cast<usize>(at_[0] + q) & 15); }
  usize aligned_before(usize q) const { return q - (reinterpret_cast<usize>(at_[0] + q) & 15); }

  // Whether the window at c equals the needle; `room` bytes are readable from
  // c. A miss is charged to the credit and counted, after `scanned` windows
  // earned theirs.
  bool matches(usize c, usize room, usize scanned) {
    earn(scanned);
    isize cost = MISS_COST;
    if (equal(haystack_ + c, room, cost)) return true;
    budget_.credit -= cost;
    ++budget_.misses;
    return false;
  }

  bool out_of_credit() const { return budget_.credit < 0; }

  // After a miss: whether the run of misses is complete and asks for new
  // probes, with `left` windows still to scan. A complete run that does not
  // ask starts the next one.
  bool wants_refilter(usize left) {
    if (budget_.misses < REFILTER_MISSES) return false;
    if (budget_.windows < REFILTER_MISSES * REFILTER_RATE && budget_.hold == 0 &&
        budget_.refilters < REFILTER_MAX && left >= REFILTER_BYTES)
      return true;
    budget_.misses = 0;
    budget_.windows = 0;
    return false;
  }

  // Two units per window scanned (the two-way search does about that much
  // work per byte where the filter does not help).
  void earn(usize scanned) {
    budget_.windows += scanned;
    budget_.hold = budget_.hold > scanned ? budget_.hold - scanned : 0;
    if (scanned >= static_cast<usize>(SCAN_CREDIT_MAX / 2)) {
      budget_.credit = SCAN_CREDIT_MAX;
      return;
    }
    isize c = budget_.credit + 2 * static_cast<isize>(scanned);
    budget_.credit = c < SCAN_CREDIT_MAX ? c : SCAN_CREDIT_MAX;
  }

 private:
  bool equal(const u8* w, usize room, isize& cost) const {
    if (n_ >= 16) {
      usize k = 0;
      for (; k + 16 <= n_; k += 16) {
        cost += 16;
        if (!same16(w + k, needle_ + k)) return false;
      }
      if (k == n_) return true;
      cost += 16;
      return same16(w + n_ - 16, needle_ + n_ - 16);
    }
    cost += 16;
    if (room >= 16) {
      u32 want = (u32{1} << n_) - 1;
      u32 eq = static_cast<u32>(_mm_movemask_epi8(_mm_cmpeq_epi8(load(w), load(filter_.head))));
      return (eq & want) == want;
    }
    for (usize k = 0; k < n_; ++k)
      if (w[k] != needle_[k]) return false;
    return true;
  }

  const ProbeFilter& filter_;
  const u8* haystack_;
  const u8* at_[K];
  const u8* needle_;
  usize n_;
  __m128i splat_[K];
  ScanBudget& budget_;
};

usize lowest(u32 mask) { return static_cast<usize>(::std::countr_zero(mask)); }
usize highest(u32 mask) { return static_cast<usize>(31 - ::std::countl_zero(mask)); }

template <usize K>
Scan forward(const ProbeFilter& filter, const u8* haystack, usize haystack_len, const u8* needle, usize n,
             usize from, usize last, ScanBudget& budget) {
  Scanner<K> s(filter, haystack, needle, n, budget);
  // Windows before `paid` have earned their credit.
  usize paid = from;
  Scan out{ScanEnd::Absent, 0};
  // Checks the hits of one block, lowest first; true when the scan ends.
  auto check = [&](usize base, u32 mask) {
    do {
      usize c = base + lowest(mask);
      if (s.matches(c, haystack_len - c, c - paid)) {
        out = {ScanEnd::Found, c};
        return true;
      }
      paid = c;
      if (s.out_of_credit()) {
        out = {ScanEnd::Abandoned, c + 1};
        return true;
      }
      if (s.wants_refilter(haystack_len - n - c)) {
        out = {ScanEnd::Refilter, c + 1};
        return true;
      }
      mask &= mask - 1;
    } while (mask != 0);
    return false;
  };
  usize p = from;
  if (p + 63 + 16 <= last) {
    // One block, then 64 window starts per step from the next aligned one;
    // the blocks' own masks only after a hit.
    usize aligned = s.aligned_after(p);
    u32 m = s.block(p) & ((u32{1} << (aligned - p)) - 1);
    if (m != 0 && check(p, m)) return out;
    p = aligned;
    while (p + 63 <= last) {
      if (s.any64(p)) {
        for (usize k = 0; k < 64; k += 16) {
          u32 mk = s.block(p + k);
          if (mk != 0 && check(p + k, mk)) return out;
        }
      }
      p += 64;
    }
  }
  while (p + 15 <= last) {
    u32 m = s.block(p);
    if (m != 0 && check(p, m)) return out;
    p += 16;
  }
  if (p <= last) {
    // The last 16 window starts, without those already scanned.
    usize q = last - 15;
    u32 m = s.block(q) & (~u32{0} << (p - q));
    if (m != 0 && check(q, m)) return out;
  }
  s.earn(last + 1 - paid);
  return out;
}

template <usize K>
Scan backward(const ProbeFilter& filter, const u8* haystack, usize end, const u8* needle, usize n,
              ScanBudget& budget) {
  Scanner<K> s(filter, haystack, needle, n, budget);
  const usize last = end - n;
  // Windows from `paid` on have earned their credit.
  usize paid = last + 1;
  Scan out{ScanEnd::Absent, 0};
  // Checks the hits of one block, highest first; true when the scan ends.
  auto check = [&](usize base, u32 mask) {
    do {
      usize c = base + highest(mask);
      if (s.matches(c, end - c, paid - c)) {
        out = {ScanEnd::Found, c};
        return true;
      }
      paid = c;
      if (s.out_of_credit() || s.wants_refilter(c)) {
        // Windows ending by c + n - 1 start before c.
        out = {s.out_of_credit() ? ScanEnd::Abandoned : ScanEnd::Refilter, c + n - 1};
        return true;
      }
      mask &= ~(u32{1} << (c - base));
    } while (mask != 0);
    return false;
  };
  // Window starts below `top` are not scanned yet.
  usize top = last + 1;
  if (top >= 64 + 16) {
    // One block down to the last aligned start, then 64 per step.
    usize aligned = s.aligned_before(top);
    u32 m = s.block(top - 16) & (~u32{0} << (aligned - (top - 16)));
    if (m != 0 && check(top - 16, m)) return out;
    top = aligned;
    while (top >= 64) {
      if (s.any64(top - 64)) {
        for (usize k = 16; k <= 64; k += 16) {
          u32 mk = s.block(top - k);
          if (mk != 0 && check(top - k, mk)) return out;
        }
      }
      top -= 64;
    }
  }
  while (top >= 16) {
    u32 m = s.block(top - 16);
    if (m != 0 && check(top - 16, m)) return out;
    top -= 16;
  }
  if (top > 0) {
    // The first 16 window starts, without those already scanned.
    u32 m = s.block(0) & ((u32{1} << top) - 1);
    if (m != 0 && check(0, m)) return out;
  }
  s.earn(paid);
  return out;
}

}  // namespace

Scan scan_forward(const ProbeFilter& filter, const u8* haystack, usize haystack_len, const u8* needle,
                  usize n, usize from, ScanBudget& budget, usize last) {
  if (last > haystack_len - n) last = haystack_len - n;
  switch (filter.count) {
    case 2:
      return forward<2>(filter, haystack, haystack_len, needle, n, from, last, budget);
    case 3:
      return forward<3>(filter, haystack, haystack_len, needle, n, from, last, budget);
    default:
      return forward<4>(filter, haystack, haystack_len, needle, n, from, last, budget);
  }
}

Scan scan_backward(const ProbeFilter& filter, const u8* haystack, usize end, const u8* needle, usize n,
                   ScanBudget& budget) {
  switch (filter.count) {
    case 2:
      return backward<2>(filter, haystack, end, needle, n, budget);
    case 3:
      return backward<3>(filter, haystack, end, needle, n, budget);
    default:
      return backward<4>(filter, haystack, end, needle, n, budget);
  }
}

}  // namespace vesk::core::str::pattern::detail
