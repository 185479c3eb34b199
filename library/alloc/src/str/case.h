// Case conversion of whole texts.
#pragma once

#include "alloc/src/string/string.h"
#include "core/src/export.h"
#include "core/src/str/str.h"

namespace vesk::alloc::str {

// Every character replaced by its lower-case mapping; a capital sigma becomes
// the final form ς where it ends a word (see map_uppercase_sigma).
VESK_EXPORT string::String to_lowercase(Str text);

// Every character replaced by its upper-case mapping.
VESK_EXPORT string::String to_uppercase(Str text);

// The lower case of the capital sigma at byte index i of text: ς when it ends a
// word (a cased character before it, none after it, skipping case-ignorable
// characters both ways), σ otherwise.
VESK_EXPORT char32_t map_uppercase_sigma(Str text, usize i);

// The text up to its first cased character unchanged, that character in title
// case, the rest in lower case.
VESK_EXPORT string::String word_to_titlecase(Str text);

}  // namespace vesk::alloc::str
