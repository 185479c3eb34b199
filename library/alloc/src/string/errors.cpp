/*
 * Writes the messages of the two string-building errors. Each value arrives as an untyped pointer
 * and is cast back, so the caller must pass the type that the specialisation names.
 */
#include "alloc/src/string/errors.h"

namespace vesk::core::fmt {

Result Display<::vesk::alloc::string::FromUtf8Error>::fmt(const void* value, Formatter* f) {
  const ::vesk::alloc::string::FromUtf8Error& self =
      *static_cast<const ::vesk::alloc::string::FromUtf8Error*>(value);
  return Display<str::Utf8Error>::fmt(self.utf8_error(), *f);
}

Result Display<::vesk::alloc::string::FromUtf16Error>::fmt(const void* value, Formatter* f) {
  const ::vesk::alloc::string::FromUtf16Error& self =
      *static_cast<const ::vesk::alloc::string::FromUtf16Error*>(value);
  // Every kind other than LoneSurrogate gets the second text, so a new kind needs its own case.
  return f->pad(self.kind == ::vesk::alloc::string::FromUtf16Error::Kind::LoneSurrogate
                    ? Str("invalid utf-16: lone surrogate found")
                    : Str("invalid utf-16: odd number of bytes"));
}

}  // namespace vesk::core::fmt
