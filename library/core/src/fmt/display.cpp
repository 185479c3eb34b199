// Display of text, characters, booleans and the formatting error, and both
// forms of Arguments.
#include "core/src/char/methods.h"
#include "core/src/fmt/traits.h"

namespace vesk::core::fmt {

Result Display<str::Str>::fmt(const void* value, Formatter* f) {
  const str::Str& self = *static_cast<const str::Str*>(value);
  return f->pad(self);
}

Result Display<char32_t>::fmt(const void* value, Formatter* f) {
  const char32_t& self = *static_cast<const char32_t*>(value);
  // Without width or precision there is nothing to pad or cut, so the character skips the encoding
  // and the counting in pad.
  if ((f->options().flags & (flags::WIDTH | flags::PRECISION)) == 0) return f->write_char(self);
  // Four bytes hold the longest UTF-8 form. pad counts characters, not bytes: U+00E9 takes two
  // bytes but counts as one, so width 3 adds two fill characters, by default after it.
  char buf[4];
  usize n = char_::encode_utf8_raw(static_cast<u32>(self), reinterpret_cast<u8*>(buf));
  return f->pad(str::Str(buf, n));
}

Result Display<bool>::fmt(const void* value, Formatter* f) {
  const bool& self = *static_cast<const bool*>(value);
  return f->pad(self ? str::Str("true") : str::Str("false"));
}

Result Display<Error>::fmt(const void*, Formatter* f) {
  return f->pad("an error occurred when formatting an argument");
}

// Unlike the Display form, this skips pad, so width and precision have no effect.
Result Debug<Error>::fmt(const void*, Formatter* f) { return f->write_str("Error"); }

// Both forms ignore the formatter's own options.
Result Display<Arguments>::fmt(const void* value, Formatter* f) {
  const Arguments& self = *static_cast<const Arguments*>(value);
  return write(f->sink(), self);
}
// The debug form equals the display form: the text gets no quotes or escapes of its own.
Result Debug<Arguments>::fmt(const void* value, Formatter* f) {
  const Arguments& self = *static_cast<const Arguments*>(value);
  return write(f->sink(), self);
}

}  // namespace vesk::core::fmt
