/*
 * Settles containment by length first: a needle no shorter than the haystack can only match by
 * being equal.
 */
#include "core/src/str/pattern/contains.h"

#include "core/src/str/pattern/str_searcher.h"

namespace vesk::core::str::pattern {

bool is_contained_in(Str needle, Str haystack) {
  if (needle.is_empty()) return true;
  if (needle.len() < haystack.len()) return StrSearcher(haystack, needle).next_match().is_some();
  return needle == haystack;
}

}  // namespace vesk::core::str::pattern
