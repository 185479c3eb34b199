// CowStr: a text that is either borrowed from the caller or owned, as lossy
// conversion returns it (borrowed when the input was already valid).
#pragma once

#include "alloc/src/string/string.h"

namespace vesk::alloc::borrow {

class CowStr {
 public:
  static CowStr borrowed(Str text) { return CowStr(text); }
  static CowStr owned(string::String text) { return CowStr(static_cast<string::String&&>(text)); }

  bool is_borrowed() const { return !owned_; }
  bool is_owned() const { return owned_; }
  Str as_str() const { return owned_ ? string_.as_str() : borrowed_; }

  // The text as a String, copying a borrowed one.
  string::String into_owned() && {
    if (owned_) return static_cast<string::String&&>(string_);
    return string::String::from(borrowed_);
  }

 private:
  explicit CowStr(Str text) : borrowed_(text), owned_(false) {}
  explicit CowStr(string::String&& text) : string_(static_cast<string::String&&>(text)), owned_(true) {}

  Str borrowed_;
  string::String string_;
  bool owned_;
};

}  // namespace vesk::alloc::borrow
