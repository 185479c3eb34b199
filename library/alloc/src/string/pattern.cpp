/*
 * Builds the searcher for a String needle by passing its text view to the Str pattern.
 */
#include "alloc/src/string/pattern.h"

namespace vesk::core::str::pattern {

StrSearcher Pattern<const ::vesk::alloc::string::String&>::into_searcher(
    const ::vesk::alloc::string::String& needle, Str haystack) {
  return Pattern<Str>::into_searcher(needle.as_str(), haystack);
}

}  // namespace vesk::core::str::pattern
