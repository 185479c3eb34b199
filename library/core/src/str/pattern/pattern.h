// Pattern<P>: what a text can be searched for. Each kind of needle
// specialises it: `Searcher` is the searcher it makes, `into_searcher` makes
// one over a haystack. The searcher borrows the needle's bytes, which must
// outlive it.
#pragma once

#include "core/src/str/pattern/char_searcher.h"
#include "core/src/str/pattern/contains.h"
#include "core/src/str/pattern/str_searcher.h"
#include "core/src/str/str.h"

namespace vesk::core::str::pattern {

template <class P>
struct Pattern;

// A text: its occurrences (the empty text occurs at every character
// boundary).
template <>
struct Pattern<Str> {
  using Searcher = StrSearcher;
  static StrSearcher into_searcher(Str needle, Str haystack) { return StrSearcher(haystack, needle); }
  static bool is_contained_in(Str needle, Str haystack) { return pattern::is_contained_in(needle, haystack); }
};

// One character.
template <>
struct Pattern<char32_t> {
  using Searcher = CharSearcher;
  static CharSearcher into_searcher(char32_t needle, Str haystack) { return CharSearcher(haystack, needle); }
};

}  // namespace vesk::core::str::pattern
