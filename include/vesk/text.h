// Text: borrowed UTF-8 (vx::Str), owned growable UTF-8 (vx::String), UTF-8 and
// UTF-16 conversion, case, search, trimming and character properties.
//
//   vx::Str s = "literal";              also from a const char* (NUL-terminated;
//   vx::Str t = std_string;             null gives ""), a std::string or a
//                                       std::string_view: borrowed, not copied
//   vx::String owned = vx::String::from(s);  owned.push_str(" more"); owned.as_str()
//   vx::from_utf8(bytes, len)           Ok(Str) when the bytes are UTF-8
//   vx::to_uppercase("straße")          a String: "STRASSE"
//   vx::contains(s, "ter"), vx::find(s, "ter") -> Option<usize>, vx::split(s, U',')
//   vx::is_alphabetic(U'é'), vx::to_lowercase(U'Σ') (an iterator of chars)
//
// A Str always holds UTF-8. Its constructors from C++ strings do not check:
// for bytes that may be anything, use from_utf8 (or String::from_utf8_lossy),
// or format the C++ string directly, which replaces invalid bytes.
// Characters are char32_t Unicode scalar values.
#pragma once

#include "vesk/detail/macros_off.h"

#include "alloc/src/borrow/cow.h"
#include "alloc/src/str/case.h"
#include "alloc/src/string/errors.h"
#include "alloc/src/string/string.h"
#include "core/src/char/case_mapping.h"
#include "core/src/char/decode.h"
#include "core/src/char/escape.h"
#include "core/src/char/methods.h"
#include "core/src/char/properties.h"
#include "core/src/option/option.h"
#include "core/src/str/converts.h"
#include "core/src/str/count.h"
#include "core/src/str/error.h"
#include "core/src/str/iter/chars.h"
#include "core/src/str/iter/encode_utf16.h"
#include "core/src/str/iter/split.h"
#include "core/src/str/pattern/char_searcher.h"
#include "core/src/str/pattern/contains.h"
#include "core/src/str/pattern/find.h"
#include "core/src/str/slice.h"
#include "core/src/str/str.h"
#include "core/src/str/trim.h"
#include "core/src/unicode/white_space.h"
#include "vesk/result.h"
#include "vesk/types.h"

#include "vesk/detail/macros_on.h"

namespace vx {

using vesk::alloc::borrow::CowStr;
using vesk::alloc::string::FromUtf16Error;
using vesk::alloc::string::FromUtf8Error;
using vesk::alloc::string::String;
using vesk::core::char_::decode::DecodeUtf16Error;
using vesk::core::str::Str;
using vesk::core::str::Utf8Error;
using vesk::core::str::iter::Chars;
using vesk::core::str::iter::EncodeUtf16;
using Split = vesk::core::str::iter::SplitInternal<char32_t>;

// UTF-8 and UTF-16.
using vesk::core::str::converts::from_utf8;
// The bytes as a Str when they are UTF-8 (the error says where they stop being).
inline Result<Str, Utf8Error> from_utf8(const char* bytes, usize len) {
  return vesk::core::str::converts::from_utf8(reinterpret_cast<const u8*>(bytes), len);
}
using vesk::core::char_::decode::decode_utf16;
inline EncodeUtf16 encode_utf16(Str text) { return EncodeUtf16(text); }
inline Chars chars(Str text) { return Chars(text); }
// The number of characters (not bytes).
inline usize char_count(Str text) { return vesk::core::str::count::do_count_chars(text); }

// Case: of whole texts (a new String) and of single characters (the one to
// three characters of the mapping, as an iterator).
using vesk::alloc::str::to_lowercase;
using vesk::alloc::str::to_uppercase;
using vesk::core::char_::to_lowercase;
using vesk::core::char_::to_titlecase;
using vesk::core::char_::to_uppercase;

// Search and slicing; indices are byte offsets.
inline bool contains(Str haystack, Str needle) {
  return vesk::core::str::pattern::is_contained_in(needle, haystack);
}
// The byte offset of the first occurrence of needle (a text or a character).
using vesk::core::str::pattern::find;
inline Option<usize> find(Str haystack, char32_t needle) {
  vesk::core::str::pattern::CharSearcher searcher(haystack, needle);
  auto found = searcher.next_match();
  if (found.is_none()) return None;
  return found.value().start;
}
// The pieces between the occurrences of separator: "a,b,,c" gives "a", "b",
// "", "c"; call next() until it gives None.
inline Split split(Str text, char32_t separator) { return Split(text, separator, true); }
using vesk::core::str::is_char_boundary;
using vesk::core::str::slice;
using vesk::core::str::trim;
using vesk::core::str::trim_end;
using vesk::core::str::trim_end_matches;
using vesk::core::str::trim_matches;
using vesk::core::str::trim_start;
using vesk::core::str::trim_start_matches;

// Character properties and escapes.
using vesk::core::char_::escape_debug;
using vesk::core::char_::escape_default;
using vesk::core::char_::escape_unicode;
using vesk::core::char_::is_alphabetic;
using vesk::core::char_::is_case_ignorable;
using vesk::core::char_::is_cased;
using vesk::core::char_::is_grapheme_extended;
using vesk::core::char_::is_lowercase;
using vesk::core::char_::is_numeric;
using vesk::core::char_::is_uppercase;
using vesk::core::char_::is_whitespace;
// The length of the character in UTF-8, 1 to 4 bytes.
inline usize len_utf8(char32_t c) { return vesk::core::char_::len_utf8(static_cast<u32>(c)); }

}  // namespace vx
