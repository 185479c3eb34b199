/*
 * Cuts a haystack lazily from either end: start_ and end_ bound the text not yet returned, and
 * each match from the shared matcher moves one of them past a separator. When matches run out,
 * what lies between them is the last piece, and finished_ makes later calls return None.
 */
#include "core/src/str/iter/split.h"

namespace vesk::core::str::iter {

SplitInternal<char32_t>::SplitInternal(Str haystack, char32_t separator, bool allow_trailing_empty)
    : start_(0),
      end_(haystack.len()),
      matcher_(haystack, separator),
      allow_trailing_empty_(allow_trailing_empty),
      finished_(false) {}

Option<Str> SplitInternal<char32_t>::last_piece() {
  if (finished_) return None;
  finished_ = true;
  if (!allow_trailing_empty_ && start_ == end_) return None;
  return matcher_.haystack().slice_unchecked(start_, end_);
}

Option<Str> SplitInternal<char32_t>::next() {
  if (finished_) return None;
  Option<pattern::Span> m = matcher_.next_match();
  if (m.is_none()) return last_piece();
  Str piece = matcher_.haystack().slice_unchecked(start_, m.value().start);
  start_ = m.value().end;
  return piece;
}

Option<Str> SplitInternal<char32_t>::next_back() {
  if (finished_) return None;
  if (!allow_trailing_empty_) {
    // The empty piece after a final separator is not one; after skipping it
    // once, later empty pieces count.
    allow_trailing_empty_ = true;
    // Recurses once at most, since the flag is already set. For 'a,' it gets '' and moves end_ to
    // 1, and the code below then returns 'a'.
    Option<Str> piece = next_back();
    if (piece.is_some() && !piece.value().is_empty()) return piece;
    // An empty haystack ends here: its only piece was the empty one just dropped.
    if (finished_) return None;
  }
  Option<pattern::Span> m = matcher_.next_match_back();
  if (m.is_none()) {
    finished_ = true;
    return matcher_.haystack().slice_unchecked(start_, end_);
  }
  Str piece = matcher_.haystack().slice_unchecked(m.value().end, end_);
  end_ = m.value().start;
  return piece;
}

Option<Str> SplitInternal<char32_t>::remainder() const {
  if (finished_) return None;
  return matcher_.haystack().slice_unchecked(start_, end_);
}

}  // namespace vesk::core::str::iter
