// Character counting of valid UTF-8: the bytes that are not continuation bytes.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"
#include "core/src/str/str.h"

namespace vesk::core::str::count {

// Word-at-a-time count; falls back to the byte loop for short texts.
VESK_EXPORT usize do_count_chars(Str text);
// The byte loop.
VESK_EXPORT usize char_count_general_case(const u8* bytes, usize len);

}  // namespace vesk::core::str::count
