// The errors of building a String from bytes or UTF-16 units.
#pragma once

#include "alloc/src/vec/vec.h"
#include "core/src/fmt/traits.h"
#include "core/src/str/error.h"

namespace vesk::alloc::string {

class String;

// The rejected bytes and where they stop being UTF-8.
class VESK_EXPORT FromUtf8Error {
 public:
  FromUtf8Error(vec::Vec<u8> bytes, core::str::Utf8Error error)
      : bytes_(static_cast<vec::Vec<u8>&&>(bytes)), error_(error) {}

  const vec::Vec<u8>& as_bytes() const { return bytes_; }
  vec::Vec<u8> into_bytes() && { return static_cast<vec::Vec<u8>&&>(bytes_); }
  const core::str::Utf8Error& utf8_error() const { return error_; }
  // The bytes as text, each invalid piece replaced by U+FFFD.
  String into_utf8_lossy() &&;

 private:
  vec::Vec<u8> bytes_;
  core::str::Utf8Error error_;
};

// 0: a lone surrogate; 1: an odd number of bytes (the byte-order forms only).
struct FromUtf16Error {
  enum class Kind : u8 { LoneSurrogate = 0, OddBytes = 1 };
  Kind kind;
  friend constexpr bool operator==(FromUtf16Error, FromUtf16Error) = default;
};

}  // namespace vesk::alloc::string

namespace vesk::core::fmt {
// The Utf8Error's text.
template <>
struct Display<::vesk::alloc::string::FromUtf8Error> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::alloc::string::FromUtf8Error& self, Formatter& f) { return fmt(&self, &f); }
};
// "invalid utf-16: lone surrogate found" / "invalid utf-16: odd number of bytes".
template <>
struct Display<::vesk::alloc::string::FromUtf16Error> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::alloc::string::FromUtf16Error& self, Formatter& f) {
    return fmt(&self, &f);
  }
};
}  // namespace vesk::core::fmt
