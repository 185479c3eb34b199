#include "core/src/str/trim.h"

#include "core/src/str/pattern/str_searcher.h"
#include "core/src/unicode/white_space.h"

namespace vesk::core::str {

namespace {

bool white_space(char32_t c) { return char_::is_whitespace(c); }

}  // namespace

Str trim(Str text) { return trim_matches(text, white_space); }
Str trim_start(Str text) { return trim_start_matches(text, white_space); }
Str trim_end(Str text) { return trim_end_matches(text, white_space); }

Str trim_start_matches(Str text, Str pattern) {
  // The searcher reports the leading occurrences as matches; the first reject
  // starts where they end.
  pattern::StrSearcher searcher(text, pattern);
  for (;;) {
    pattern::SearchStep step = searcher.next();
    if (step.kind == pattern::SearchStep::Kind::Reject) return text.slice_unchecked(step.start, text.len());
    if (step.kind == pattern::SearchStep::Kind::Done) return text.slice_unchecked(text.len(), text.len());
  }
}

}  // namespace vesk::core::str
