// CharSearcher: the occurrences of one character in a text. It looks for the
// last byte of the character's UTF-8 form with a byte scan and then compares
// the bytes before it with the rest of the form.
//
// The two fingers bound the part not searched yet: forward searches move
// `finger` up, backward searches move `finger_back` down, and they can be
// mixed; every match is reported once.
#pragma once

#include "core/src/export.h"
#include "core/src/option/option.h"
#include "core/src/primitive.h"
#include "core/src/str/pattern/search_step.h"
#include "core/src/str/str.h"

namespace vesk::core::str::pattern {

class CharSearcher {
 public:
  VESK_EXPORT CharSearcher(Str haystack, char32_t needle);

  Str haystack() const { return haystack_; }

  // One character forward (backward): Match when it is the needle, Reject
  // otherwise, Done when the fingers meet.
  VESK_EXPORT SearchStep next();
  VESK_EXPORT SearchStep next_back();
  VESK_EXPORT Option<Span> next_match();
  VESK_EXPORT Option<Span> next_match_back();

 private:
  Str haystack_;
  usize finger_;
  usize finger_back_;
  char32_t needle_;
  u8 utf8_size_;
  u8 utf8_encoded_[4];
};

}  // namespace vesk::core::str::pattern
