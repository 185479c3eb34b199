// The position of a substring.
#pragma once

#include "core/src/export.h"
#include "core/src/option/option.h"
#include "core/src/str/str.h"

namespace vesk::core::str::pattern {

// The byte offset of the first occurrence of `needle` in `haystack`, or None.
// The empty needle occurs at 0.
VESK_EXPORT Option<usize> find(Str haystack, Str needle);

}  // namespace vesk::core::str::pattern
