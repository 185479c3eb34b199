// String: a growable UTF-8 text over Vec<u8> (capacity, pointer, length).
#pragma once

#include "alloc/src/vec/vec.h"
#include "core/src/export.h"
#include "core/src/fmt/arguments.h"
#include "core/src/fmt/result.h"
#include "core/src/fmt/traits.h"
#include "core/src/str/str.h"

namespace vesk::alloc::string {

class VESK_EXPORT String {
 public:
  constexpr String() = default;
  static String with_capacity(usize capacity);
  static String from(Str text);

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

  friend bool operator==(const String& a, Str b) { return a.as_str() == b; }

 private:
  vec::Vec<u8> vec_;
};

static_assert(sizeof(String) == 12);

}  // namespace vesk::alloc::string

namespace vesk::core::fmt {
template <>
struct Display<::vesk::alloc::string::String> {
  VESK_EXPORT static Result fmt(const ::vesk::alloc::string::String& self, Formatter& f);
};
}  // namespace vesk::core::fmt
