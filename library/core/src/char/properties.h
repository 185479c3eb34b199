// Character properties. ASCII (and, where it decides, Latin-1) is answered
// inline; the tables are consulted only beyond it.
#pragma once

#include "core/src/primitive.h"
#include "core/src/unicode/unicode_data.h"

namespace vesk::core::char_ {

// The Lowercase property.
inline bool is_lowercase(char32_t c) {
  u32 v = static_cast<u32>(c);
  if (v < 0x80) return v - 'a' < 26;
  return unicode::unicode_data::lowercase::lookup(c);
}

// The Uppercase property.
inline bool is_uppercase(char32_t c) {
  u32 v = static_cast<u32>(c);
  if (v < 0x80) return v - 'A' < 26;
  return unicode::unicode_data::uppercase::lookup(c);
}

// The Alphabetic property.
inline bool is_alphabetic(char32_t c) {
  u32 v = static_cast<u32>(c);
  if (v < 0x80) return (v | 0x20) - 'a' < 26;
  return unicode::unicode_data::alphabetic::lookup_slow(c);
}

// The general categories Nd, Nl and No.
inline bool is_numeric(char32_t c) {
  u32 v = static_cast<u32>(c);
  if (v < 0x80) return v - '0' < 10;
  return unicode::unicode_data::n::lookup_slow(c);
}

// The Grapheme_Extend property; nothing below U+0300 has it.
inline bool is_grapheme_extended(char32_t c) {
  return static_cast<u32>(c) >= 0x300 && unicode::unicode_data::grapheme_extend::lookup_slow(c);
}

// The Case_Ignorable property; in ASCII: ' . : ^ `.
inline bool is_case_ignorable(char32_t c) {
  u32 v = static_cast<u32>(c);
  if (v < 0x80) return v == '\'' || v == '.' || v == ':' || v == '^' || v == '`';
  return unicode::unicode_data::case_ignorable::lookup_slow(c);
}

// Cased: Lowercase, Uppercase or the general category Lt.
inline bool is_cased(char32_t c) {
  u32 v = static_cast<u32>(c);
  if (v < 0x80) return (v | 0x20) - 'a' < 26;
  return unicode::unicode_data::lowercase::lookup(c) || unicode::unicode_data::uppercase::lookup(c) ||
         unicode::unicode_data::lt::lookup_slow(c);
}

}  // namespace vesk::core::char_
