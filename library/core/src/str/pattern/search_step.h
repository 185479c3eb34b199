// What a searcher reports as it walks over a haystack, and the byte range of a
// match or a reject.
#pragma once

#include "core/src/primitive.h"

namespace vesk::core::str::pattern {

// Match(a, b): the haystack bytes a..b equal the needle. Reject(a, b): no match
// starts in a..b. Done: the search is over (start and end are 0). The positions
// of both always fall on character boundaries.
class SearchStep {
 public:
  enum class Kind : u8 { Match, Reject, Done };

  static constexpr SearchStep Match(usize a, usize b) { return {Kind::Match, a, b}; }
  static constexpr SearchStep Reject(usize a, usize b) { return {Kind::Reject, a, b}; }
  static constexpr SearchStep Done() { return {Kind::Done, 0, 0}; }

  Kind kind;
  usize start;
  usize end;

  friend constexpr bool operator==(const SearchStep&, const SearchStep&) = default;
};

// Bytes start..end of the haystack.
struct Span {
  usize start;
  usize end;

  friend constexpr bool operator==(const Span&, const Span&) = default;
};

}  // namespace vesk::core::str::pattern
