/*
 * Takes a single forward match from a fresh StrSearcher and keeps only the start of its span.
 */
#include "core/src/str/pattern/find.h"

#include "core/src/str/pattern/str_searcher.h"

namespace vesk::core::str::pattern {

Option<usize> find(Str haystack, Str needle) {
  StrSearcher searcher(haystack, needle);
  Option<Span> found = searcher.next_match();
  if (found.is_none()) return None;
  return found.value().start;
}

}  // namespace vesk::core::str::pattern
