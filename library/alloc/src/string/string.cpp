/*
 * Creates, fills and formats String values. Text enters through push_str or push, which append to
 * the byte vector and leave it valid UTF-8 as long as their input is valid; write_str and
 * write_char wrap these two and report Ok.
 */
#include "alloc/src/string/string.h"

#include "core/src/char/methods.h"
#include "core/src/fmt/str_debug.h"
#include "core/src/fmt/write.h"

namespace vesk::alloc::string {

String String::with_capacity(usize capacity) {
  String s;
  s.vec_ = vec::Vec<u8>::with_capacity(capacity);
  return s;
}

String String::from(Str text) {
  String s = with_capacity(text.len());
  s.push_str(text);
  return s;
}

void String::push(char32_t c) {
  usize n = core::char_::len_utf8(static_cast<u32>(c));
  // The room must exist before the encoder writes past the current length, and the length grows
  // only afterwards: U+00E9 adds 2 bytes.
  vec_.reserve(n);
  core::char_::encode_utf8_raw(static_cast<u32>(c), vec_.data() + vec_.len());
  vec_.set_len(vec_.len() + n);
}

core::fmt::Result String::write_str(Str text) {
  push_str(text);
  return core::fmt::Result::Ok;
}

core::fmt::Result String::write_char(char32_t c) {
  push(c);
  return core::fmt::Result::Ok;
}

core::fmt::Result String::write_fmt(core::fmt::Arguments args) {
  // The string itself is the sink, so formatted output lands after the text already there.
  return core::fmt::write(core::fmt::as_dyn_write(*this), args);
}

}  // namespace vesk::alloc::string

namespace vesk::core::fmt {
Result Display<::vesk::alloc::string::String>::fmt(const void* value, Formatter* f) {
  const ::vesk::alloc::string::String& self = *static_cast<const ::vesk::alloc::string::String*>(value);
  return f->pad(self.as_str());
}
Result Debug<::vesk::alloc::string::String>::fmt(const void* value, Formatter* f) {
  const ::vesk::alloc::string::String& self = *static_cast<const ::vesk::alloc::string::String*>(value);
  return Debug<Str>::fmt(self.as_str(), *f);
}
}  // namespace vesk::core::fmt
