// Substring containment.
#pragma once

#include "core/src/export.h"
#include "core/src/str/str.h"

namespace vesk::core::str::pattern {

// Whether `needle` occurs in `haystack`. The empty needle occurs everywhere.
VESK_EXPORT bool is_contained_in(Str needle, Str haystack);

}  // namespace vesk::core::str::pattern
