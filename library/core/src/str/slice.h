// Slicing text by byte indices, which must fall on character boundaries.
#pragma once

#include "core/src/export.h"
#include "core/src/option/option.h"
#include "core/src/panic/location.h"
#include "core/src/str/str.h"

namespace vesk::core::str {

// 0, the length, or an index whose byte is not a continuation byte.
inline bool is_char_boundary(Str text, usize index) {
  if (index == 0) return true;
  if (index >= text.len()) return index == text.len();
  return static_cast<i8>(text.bytes()[index]) >= -64;
}

// Bytes [begin, end) when both are boundaries and begin <= end.
inline Option<Str> get(Str text, usize begin, usize end) {
  if (begin > end || !is_char_boundary(text, begin) || !is_char_boundary(text, end)) return None;
  return text.slice_unchecked(begin, end);
}

// Raises the panic of a failed slicing of `text` at [begin, end), at the
// location of the operation that sliced. Tested in order: begin past the end,
// end past the end, begin after end, begin inside a character, end inside one.
[[noreturn]] VESK_EXPORT void slice_error_fail_rt(
    Str text, usize begin, usize end, const panic::Location& location = panic::Location::caller());

// Bytes [begin, end), or the slicing panic.
inline Str slice(Str text, usize begin, usize end,
                 const panic::Location& location = panic::Location::caller()) {
  if (begin <= end && is_char_boundary(text, begin) && is_char_boundary(text, end))
    return text.slice_unchecked(begin, end);
  slice_error_fail_rt(text, begin, end, location);
}

}  // namespace vesk::core::str
