// Validation of byte slices as UTF-8 (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF).
#pragma once

#include "core/src/export.h"
#include "core/src/result/result.h"
#include "core/src/str/error.h"
#include "core/src/str/str.h"

namespace vesk::core::str::converts {

// The same bytes as text, or where and how they fail.
VESK_EXPORT Result<Str, Utf8Error> from_utf8(const u8* bytes, usize len);
VESK_EXPORT Result<StrMut, Utf8Error> from_utf8_mut(u8* bytes, usize len);

}  // namespace vesk::core::str::converts
