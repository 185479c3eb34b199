// SplitInternal: the pieces of a text between the occurrences of a separator,
// from the front and from the back.
#pragma once

#include "core/src/export.h"
#include "core/src/option/option.h"
#include "core/src/primitive.h"
#include "core/src/str/pattern/char_searcher.h"
#include "core/src/str/str.h"

namespace vesk::core::str::iter {

template <class P>
class SplitInternal;

// Splitting at a character. 'a,b,,c' at ',' gives 'a', 'b', '', 'c'; ',' gives
// '' and ''. Without allow_trailing_empty an empty last piece is left out
// (so 'a,' gives only 'a', and '' gives nothing).
template <>
class SplitInternal<char32_t> {
 public:
  VESK_EXPORT SplitInternal(Str haystack, char32_t separator, bool allow_trailing_empty);

  VESK_EXPORT Option<Str> next();
  VESK_EXPORT Option<Str> next_back();

  // The part not returned yet, or None once finished.
  VESK_EXPORT Option<Str> remainder() const;

 private:
  VESK_EXPORT Option<Str> last_piece();

  usize start_;
  usize end_;
  pattern::CharSearcher matcher_;
  bool allow_trailing_empty_;
  bool finished_;
};

}  // namespace vesk::core::str::iter
