// Fuzz target: substring search with StrSearcher against a naive search. The
// first byte gives the needle's length (modulo the bytes left); the needle and
// the haystack follow, each copied into a heap block of exactly its size. The
// matches forward and backward must be the naive ones; when both parts are
// UTF-8, the steps must also tile the haystack on character boundaries.
#include <stdlib.h>
#include <string.h>

#include <cstdint>

#include "core/src/str/converts.h"
#include "core/src/str/pattern/str_searcher.h"

namespace {

using vesk::u8;
using vesk::usize;
using vesk::core::str::pattern::SearchStep;
using vesk::core::str::pattern::StrSearcher;

void check(bool ok) {
  if (!ok) abort();
}

bool match_at(const u8* h, usize hlen, const u8* n, usize nlen, usize p) {
  return p + nlen <= hlen && (nlen == 0 || memcmp(h + p, n, nlen) == 0);
}

bool boundary(const u8* h, usize hlen, usize i) { return i == 0 || i >= hlen || (h[i] & 0xC0) != 0x80; }

u8* copy(const u8* data, usize len) {
  u8* p = new u8[len];
  if (len != 0) memcpy(p, data, len);
  return p;
}

// Non-empty needles only: an empty one matches at character boundaries, which
// need UTF-8 (checked by the step walk below).
void check_matches(vesk::Str hay, vesk::Str needle) {
  const u8* h = hay.bytes();
  const u8* n = needle.bytes();
  const usize hlen = hay.len();
  const usize nlen = needle.len();

  StrSearcher fw(hay, needle);
  usize p = 0;
  for (;;) {
    while (p + nlen <= hlen && !match_at(h, hlen, n, nlen, p)) ++p;
    auto m = fw.next_match();
    if (p + nlen > hlen) {
      check(m.is_none());
      break;
    }
    check(m.is_some() && m.value().start == p && m.value().end == p + nlen);
    p += nlen;
  }

  StrSearcher bw(hay, needle);
  usize e = hlen;
  for (;;) {
    while (e >= nlen && !match_at(h, hlen, n, nlen, e - nlen)) --e;
    auto m = bw.next_match_back();
    if (e < nlen) {
      check(m.is_none());
      break;
    }
    check(m.is_some() && m.value().start == e - nlen && m.value().end == e);
    e -= nlen;
  }
}

// The steps of both directions tile the haystack on character boundaries and
// their matches are the naive ones.
void check_steps(vesk::Str hay, vesk::Str needle) {
  const u8* h = hay.bytes();
  const u8* n = needle.bytes();
  const usize hlen = hay.len();
  const usize nlen = needle.len();

  StrSearcher fw(hay, needle);
  usize at = 0;
  usize expected = 0;
  for (usize guard = 0; guard <= 2 * hlen + 2; ++guard) {
    SearchStep s = fw.next();
    if (s.kind == SearchStep::Kind::Done) break;
    check(s.start == at && boundary(h, hlen, s.start) && boundary(h, hlen, s.end) && s.start <= s.end);
    if (s.kind == SearchStep::Kind::Match) {
      check(s.end == s.start + nlen);
      // No match was passed over.
      for (; expected < s.start; ++expected)
        check(!(boundary(h, hlen, expected) && match_at(h, hlen, n, nlen, expected)));
      check(match_at(h, hlen, n, nlen, s.start));
      expected = nlen == 0 ? s.start + 1 : s.end;
    }
    at = s.end;
  }
  check(at == hlen);
  for (; expected + nlen <= hlen; ++expected)
    check(!(boundary(h, hlen, expected) && match_at(h, hlen, n, nlen, expected)));

  StrSearcher bw(hay, needle);
  at = hlen;
  for (usize guard = 0; guard <= 2 * hlen + 2; ++guard) {
    SearchStep s = bw.next_back();
    if (s.kind == SearchStep::Kind::Done) break;
    check(s.end == at && boundary(h, hlen, s.start) && boundary(h, hlen, s.end) && s.start <= s.end);
    if (s.kind == SearchStep::Kind::Match)
      check(match_at(h, hlen, n, nlen, s.start) && s.end == s.start + nlen);
    at = s.start;
  }
  check(at == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  usize rest = size - 1;
  usize nlen = rest == 0 ? 0 : data[0] % (rest + 1);
  u8* needle = copy(data + 1, nlen);
  u8* hay = copy(data + 1 + nlen, rest - nlen);
  vesk::Str n = vesk::Str::from_utf8_unchecked(needle, nlen);
  vesk::Str h = vesk::Str::from_utf8_unchecked(hay, rest - nlen);

  if (nlen != 0) check_matches(h, n);
  bool text = vesk::core::str::converts::from_utf8(needle, nlen).is_ok() &&
              vesk::core::str::converts::from_utf8(hay, rest - nlen).is_ok();
  if (text) check_steps(h, n);

  delete[] needle;
  delete[] hay;
  return 0;
}
