/*
 * Converts UTF-8 text to lower, upper or title case in a new String. The work runs through
 * convert_into, which takes a fast path over leading ASCII and then maps one decoded character at
 * a time, since a mapping may yield several. Title casing handles the text up to the first cased
 * character itself and leaves the remainder to convert_into.
 */
#include "alloc/src/str/case.h"

#include "alloc/src/str/case_sse2.h"

#include "core/src/char/case_mapping.h"
#include "core/src/char/properties.h"
#include "core/src/str/validations.h"

namespace vesk::alloc::str {

namespace {

using core::str::validations::next_code_point;
using core::str::validations::next_code_point_reverse;

constexpr char32_t CAPITAL_SIGMA = 0x03A3;
constexpr char32_t SMALL_SIGMA = 0x03C3;
constexpr char32_t FINAL_SIGMA = 0x03C2;

enum class Case { Lower, Upper };

template <Case K>
constexpr u8 convert_ascii(u8 b) {
  // The subtraction wraps as unsigned, so one comparison checks both ends of the range: '@' gives
  // 255 and '[' gives 26, and both stay unchanged.
  if constexpr (K == Case::Lower) {
    return static_cast<u8>(b | (static_cast<u8>(b - 'A') < 26 ? 0x20 : 0));
  } else {
    return static_cast<u8>(b & ~(static_cast<u8>(b - 'a') < 26 ? 0x20 : 0));
  }
}

void push_mapping(string::String& out, core::char_::CaseMappingIter chars) {
  for (auto c = chars.next(); c.is_some(); c = chars.next()) out.push(c.value());
}

// Appends the conversion of text[from..] to out: the ASCII prefix 16 bytes at
// a time while whole blocks are ASCII, then byte by byte while bytes are, then
// character by character. Sigma context is read from the whole text.
template <Case K>
void convert_into(string::String& out, Str text, usize from) {
  const u8* bytes = text.bytes();
  usize n = text.len();
  out.reserve(n - from);
  vec::Vec<u8>& v = out.as_mut_vec();
  // Points into the room reserved above. A later push may reallocate, so it serves only the ASCII
  // prefix.
  u8* dst = v.data() + v.len();  // receives the conversion of bytes[from..]
  usize i = from;
  i += case_sse2::convert_ascii_blocks(bytes + i, dst, n - i, K == Case::Lower);
  while (i < n && bytes[i] < 0x80) {
    dst[i - from] = convert_ascii<K>(bytes[i]);
    ++i;
  }
  // Counts the bytes written through dst, so that the pushes below append after them.
  v.set_len(v.len() + (i - from));

  const u8* p = bytes + i;
  const u8* const end = bytes + n;
  while (p != end) {
    // Taken before decoding moves p, because map_uppercase_sigma needs the index where the
    // character starts.
    usize at = static_cast<usize>(p - bytes);
    char32_t c = static_cast<char32_t>(next_code_point(p));
    if constexpr (K == Case::Lower) {
      if (c == CAPITAL_SIGMA) {
        out.push(map_uppercase_sigma(text, at));
        continue;
      }
      push_mapping(out, core::char_::to_lowercase(c));
    } else {
      push_mapping(out, core::char_::to_uppercase(c));
    }
  }
}

// Whether the first character that is not case-ignorable exists and is cased.
template <class Next>
bool cased_after_ignorable(const u8* p, const u8* stop, Next next) {
  while (p != stop) {
    // next moves p itself, forward or backward, toward stop.
    char32_t c = static_cast<char32_t>(next(p));
    if (!core::char_::is_case_ignorable(c)) return core::char_::is_cased(c);
  }
  return false;
}

}  // namespace

char32_t map_uppercase_sigma(Str text, usize i) {
  const u8* bytes = text.bytes();
  const u8* end = bytes + text.len();
  bool cased_before =
      cased_after_ignorable(bytes + i, bytes, [](const u8*& p) { return next_code_point_reverse(p); });
  if (!cased_before) return SMALL_SIGMA;
  // Capital sigma takes two bytes in UTF-8, so i + 2 is where the next character starts. "ΑΣ"
  // gives ς, "ΑΣΑ" gives σ.
  bool cased_after =
      cased_after_ignorable(bytes + i + 2, end, [](const u8*& p) { return next_code_point(p); });
  return cased_after ? SMALL_SIGMA : FINAL_SIGMA;
}

string::String to_lowercase(Str text) {
  string::String out = string::String::with_capacity(text.len());
  convert_into<Case::Lower>(out, text, 0);
  return out;
}

string::String to_uppercase(Str text) {
  string::String out = string::String::with_capacity(text.len());
  convert_into<Case::Upper>(out, text, 0);
  return out;
}

string::String word_to_titlecase(Str text) {
  string::String out = string::String::with_capacity(text.len());
  const u8* const bytes = text.bytes();
  const u8* p = bytes;
  const u8* const end = bytes + text.len();
  while (p != end) {
    const u8* start = p;
    char32_t c = static_cast<char32_t>(next_code_point(p));
    if (core::char_::is_cased(c)) {
      push_mapping(out, core::char_::to_titlecase(c));
      break;
    }
    out.push_str(Str::from_utf8_unchecked(start, static_cast<usize>(p - start)));
  }
  // Passing the whole text lets a sigma see the characters before p: "ΑΣ" becomes "Ας". If no
  // character was cased, p is at the end and nothing is added.
  convert_into<Case::Lower>(out, text, static_cast<usize>(p - bytes));
  return out;
}

}  // namespace vesk::alloc::str
