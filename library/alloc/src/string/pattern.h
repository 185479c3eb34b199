// A String as a pattern: searching a text for a String is searching it for
// the String's text. The searcher borrows the String's bytes: the String must
// outlive it and stay unchanged.
#pragma once

#include "alloc/src/string/string.h"
#include "core/src/export.h"
#include "core/src/str/pattern/pattern.h"

namespace vesk::core::str::pattern {

template <>
struct Pattern<const ::vesk::alloc::string::String&> {
  using Searcher = StrSearcher;
  VESK_EXPORT static StrSearcher into_searcher(const ::vesk::alloc::string::String& needle, Str haystack);
  static bool is_contained_in(const ::vesk::alloc::string::String& needle, Str haystack) {
    return Pattern<Str>::is_contained_in(needle.as_str(), haystack);
  }
};

}  // namespace vesk::core::str::pattern
