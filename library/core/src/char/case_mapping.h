// Case mapping of one character: to_lowercase, to_uppercase and to_titlecase
// give an iterator over the one to three characters of the mapping.
#pragma once

#include "core/src/option/option.h"
#include "core/src/primitive.h"
#include "core/src/unicode/conversions.h"

namespace vesk::core::char_ {

// The characters [start, end) of a mapping, consumed from either end.
class CaseMappingIter {
 public:
  explicit constexpr CaseMappingIter(unicode::unicode_data::conversions::CaseMapping m)
      : chars_{m.chars[0], m.chars[1], m.chars[2]},
        start_(0),
        end_(static_cast<u8>(m.chars[2] != 0   ? 3
                             : m.chars[1] != 0 ? 2
                                               : 1)) {}

  constexpr Option<char32_t> next() {
    if (start_ == end_) return None;
    return chars_[start_++];
  }
  constexpr Option<char32_t> next_back() {
    if (start_ == end_) return None;
    return chars_[--end_];
  }
  // The characters left.
  constexpr usize len() const { return static_cast<usize>(end_ - start_); }
  constexpr usize count() const { return len(); }
  constexpr Option<char32_t> last() const {
    if (start_ == end_) return None;
    return chars_[end_ - 1];
  }
  // The characters left after passing over n of them (all, when fewer are left).
  constexpr CaseMappingIter skip(usize n) const {
    CaseMappingIter rest = *this;
    rest.start_ = static_cast<u8>(n >= len() ? end_ : start_ + n);
    return rest;
  }
  // The character n places ahead, consuming it and those before it.
  constexpr Option<char32_t> nth(usize n) {
    *this = skip(n);
    return next();
  }

 private:
  char32_t chars_[3];
  u8 start_;
  u8 end_;
};

using ToLowercase = CaseMappingIter;
using ToUppercase = CaseMappingIter;
using ToTitlecase = CaseMappingIter;

// The full, context-free mappings (a lone capital sigma lower-cases to σ; the
// final form is chosen by the string conversion). Code points above U+1FFFF
// map to themselves.
inline CaseMappingIter to_lowercase(char32_t c) {
  u32 v = static_cast<u32>(c);
  if (v < 0x80)
    return CaseMappingIter(unicode::unicode_data::conversions::CaseMapping{
        {v - 'A' < 26 ? static_cast<char32_t>(v | 0x20) : c, 0, 0}});
  return CaseMappingIter(unicode::unicode_data::conversions::to_lower(c));
}

inline CaseMappingIter to_uppercase(char32_t c) {
  u32 v = static_cast<u32>(c);
  if (v < 0x80)
    return CaseMappingIter(unicode::unicode_data::conversions::CaseMapping{
        {v - 'a' < 26 ? static_cast<char32_t>(v & ~u32{0x20}) : c, 0, 0}});
  return CaseMappingIter(unicode::unicode_data::conversions::to_upper(c));
}

inline CaseMappingIter to_titlecase(char32_t c) {
  u32 v = static_cast<u32>(c);
  if (v < 0x80)
    return CaseMappingIter(unicode::unicode_data::conversions::CaseMapping{
        {v - 'a' < 26 ? static_cast<char32_t>(v & ~u32{0x20}) : c, 0, 0}});
  return CaseMappingIter(unicode::unicode_data::conversions::to_title(c));
}

}  // namespace vesk::core::char_
