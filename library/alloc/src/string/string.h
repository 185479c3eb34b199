// String: a growable UTF-8 text over Vec<u8> (capacity, pointer, length).
#pragma once

#include "alloc/src/string/errors.h"
#include "alloc/src/vec/vec.h"
#include "core/src/export.h"
#include "core/src/fmt/arguments.h"
#include "core/src/fmt/result.h"
#include "core/src/fmt/traits.h"
#include "core/src/result/result.h"
#include "core/src/str/str.h"

namespace vesk::alloc::borrow {
class CowStr;
}  // namespace vesk::alloc::borrow

namespace vesk::alloc::string {

class VESK_EXPORT String {
 public:
  constexpr String() = default;
  static String with_capacity(usize capacity);
  static String from(Str text);

  // The bytes as a String; the caller guarantees UTF-8.
  static String from_utf8_unchecked(vec::Vec<u8> bytes);
  // The bytes as a String when they are UTF-8.
  static Result<String, FromUtf8Error> from_utf8(vec::Vec<u8> bytes);
  // The input itself when it is UTF-8; otherwise a new string (one allocation,
  // the input's length) with each invalid piece replaced by U+FFFD.
  static borrow::CowStr from_utf8_lossy(const u8* bytes, usize len);
  // As from_utf8_lossy, reusing the vector when it is valid.
  static String from_utf8_lossy_owned(vec::Vec<u8> bytes);

  // UTF-16 in native order, little-endian or big-endian bytes; the lossy forms
  // replace every unpaired surrogate (and an odd trailing byte) by U+FFFD.
  static Result<String, FromUtf16Error> from_utf16(const u16* units, usize len);
  static Result<String, FromUtf16Error> from_utf16le(const u8* bytes, usize len);
  static Result<String, FromUtf16Error> from_utf16be(const u8* bytes, usize len);
  static String from_utf16_lossy(const u16* units, usize len);
  static String from_utf16le_lossy(const u8* bytes, usize len);
  static String from_utf16be_lossy(const u8* bytes, usize len);

  usize len() const { return vec_.len(); }
  bool is_empty() const { return vec_.len() == 0; }
  usize capacity() const { return vec_.capacity(); }
  const u8* bytes() const { return vec_.data(); }
  Str as_str() const { return Str::from_utf8_unchecked(vec_.data(), vec_.len()); }

  void push_str(Str text) { vec_.extend_from_slice(text.bytes(), text.len()); }
  void push(char32_t c);
  void reserve(usize additional) { vec_.reserve(additional); }
  void clear() { vec_.clear(); }

  // The Write sink: never fails; allocation failure does not return.
  core::fmt::Result write_str(Str text);
  core::fmt::Result write_char(char32_t c);
  core::fmt::Result write_fmt(core::fmt::Arguments args);

  vec::Vec<u8>& as_mut_vec() { return vec_; }
  vec::Vec<u8> into_bytes() && { return static_cast<vec::Vec<u8>&&>(vec_); }

  friend bool operator==(const String& a, Str b) { return a.as_str() == b; }

 private:
  vec::Vec<u8> vec_;
};

static_assert(sizeof(String) == 12);

}  // namespace vesk::alloc::string

namespace vesk::core::fmt {
template <>
struct Display<::vesk::alloc::string::String> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::alloc::string::String& self, Formatter& f) { return fmt(&self, &f); }
};
// The text's Debug form.
template <>
struct Debug<::vesk::alloc::string::String> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::alloc::string::String& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
