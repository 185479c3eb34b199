/*
 * Formats single bytes and NUL-terminated strings by handing them on to the char32_t and
 * lossy-text formatters, so that only null pointers and bytes of 0x80 or more are settled here.
 */
#include "core/src/fmt/c_types.h"

#include "core/src/char/escape.h"
#include "core/src/str/lossy.h"

namespace vesk::core::fmt {

namespace {

constexpr char32_t REPLACEMENT = U'\uFFFD';
constexpr Str NULL_TEXT = "(null)";

}  // namespace

Result Display<char>::fmt(const void* value, Formatter* f) {
  // Reading the byte as u8 matters where char is signed: 0xE9 would otherwise be negative and pass
  // the test below.
  u8 byte = *static_cast<const u8*>(value);
  char32_t c = byte < 0x80 ? static_cast<char32_t>(byte) : REPLACEMENT;
  return Display<char32_t>::fmt(c, *f);
}

Result Debug<char>::fmt(const void* value, Formatter* f) {
  u8 byte = *static_cast<const u8*>(value);
  if (byte < 0x80) return Debug<char32_t>::fmt(static_cast<char32_t>(byte), *f);
  constexpr char HEX[] = "0123456789ABCDEF";
  // For 0xE9 the high half, 14, picks E and the low half picks 9; the six characters carry no NUL,
  // hence the explicit length.
  char text[6] = {'\'', '\\', 'x', HEX[byte >> 4], HEX[byte & 15], '\''};
  return f->write_str(Str(text, 6));
}

Result Display<const char*>::fmt(const void* value, Formatter* f) {
  const char* text = *static_cast<const char* const*>(value);
  // The null test must come before strlen, which may not be given a null pointer.
  if (text == nullptr) return f->pad(NULL_TEXT);
  str::lossy::Display view{reinterpret_cast<const u8*>(text), __builtin_strlen(text)};
  return Display<str::lossy::Display>::fmt(view, *f);
}

Result Debug<const char*>::fmt(const void* value, Formatter* f) {
  const char* text = *static_cast<const char* const*>(value);
  if (text == nullptr) return f->write_str(NULL_TEXT);
  str::lossy::Debug view{reinterpret_cast<const u8*>(text), __builtin_strlen(text)};
  return Debug<str::lossy::Debug>::fmt(view, *f);
}

}  // namespace vesk::core::fmt
