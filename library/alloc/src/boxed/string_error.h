// StringError: an owned text as an error object. Display and Debug are the
// text's own; it has no source, and its description is the text.
#pragma once

#include "alloc/src/string/string.h"
#include "core/src/fmt/traits.h"

namespace vesk::alloc::boxed {

struct StringError {
  string::String text;

  Str description() const { return text.as_str(); }
};

static_assert(sizeof(StringError) == 12);

}  // namespace vesk::alloc::boxed

namespace vesk::core::fmt {
template <>
struct Display<::vesk::alloc::boxed::StringError> {
  static Result fmt(const void* self, Formatter* f) {
    return Display<::vesk::alloc::string::String>::fmt(
        &static_cast<const ::vesk::alloc::boxed::StringError*>(self)->text, f);
  }
  static Result fmt(const ::vesk::alloc::boxed::StringError& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<::vesk::alloc::boxed::StringError> {
  static Result fmt(const void* self, Formatter* f) {
    return Debug<::vesk::alloc::string::String>::fmt(
        &static_cast<const ::vesk::alloc::boxed::StringError*>(self)->text, f);
  }
  static Result fmt(const ::vesk::alloc::boxed::StringError& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
