// Trimming: a text without the characters (or occurrences of a text) that
// match at its start, its end or both.
#pragma once

#include <type_traits>

#include "core/src/export.h"
#include "core/src/str/str.h"
#include "core/src/str/validations.h"

namespace vesk::core::str {

template <class P>
concept CharPredicate = ::std::is_invocable_r_v<bool, P&, char32_t>;

// Without the leading characters for which pred holds.
template <CharPredicate P>
Str trim_start_matches(Str text, P pred) {
  const u8* p = text.bytes();
  const u8* const end = p + text.len();
  while (p != end) {
    const u8* next = p;
    if (!pred(static_cast<char32_t>(validations::next_code_point(next)))) break;
    p = next;
  }
  return text.slice_unchecked(static_cast<usize>(p - text.bytes()), text.len());
}

// Without the trailing characters for which pred holds.
template <CharPredicate P>
Str trim_end_matches(Str text, P pred) {
  const u8* const begin = text.bytes();
  const u8* e = begin + text.len();
  while (e != begin) {
    const u8* prev = e;
    if (!pred(static_cast<char32_t>(validations::next_code_point_reverse(prev)))) break;
    e = prev;
  }
  return text.slice_unchecked(0, static_cast<usize>(e - begin));
}

// Without the leading and trailing characters for which pred holds.
template <CharPredicate P>
Str trim_matches(Str text, P pred) {
  return trim_end_matches(trim_start_matches(text, pred), pred);
}

// Without leading and trailing white space (the White_Space property).
VESK_EXPORT Str trim(Str text);
VESK_EXPORT Str trim_start(Str text);
VESK_EXPORT Str trim_end(Str text);

// Without the consecutive occurrences of `pattern` at the start: 'ababc' with
// 'ab' gives 'c', 'abab' gives ''. An empty pattern removes nothing.
VESK_EXPORT Str trim_start_matches(Str text, Str pattern);

}  // namespace vesk::core::str
