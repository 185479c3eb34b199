// Escaping characters for debug output and the public escape iterators. An
// escape is either the character itself or at most 10 bytes of ASCII text
// ("\n", "\u{10ffff}", ...), yielded character by character.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/option/option.h"

namespace vesk::core::char_ {

// Which characters the common escaper escapes beyond the fixed ones, in this
// order: grapheme extenders, the single quote, the double quote.
struct EscapeDebugExtConfig {
  bool escape_grapheme_extended;
  bool escape_single_quote;
  bool escape_double_quote;
};

// The storage shared by the escape types.
class VESK_EXPORT EscapeBuf {
 public:
  static EscapeBuf character(char32_t c);
  static EscapeBuf backslash(char c);
  // "\u{" lower-case hexadecimal without leading zeros "}".
  static EscapeBuf unicode(char32_t c);

  // The character unchanged: no escape was needed.
  bool is_unescaped() const { return is_char_; }
  char32_t unescaped() const { return ch_; }
  // The remaining escape text (only when escaped).
  Str text() const { return Str::from_utf8_unchecked(buf_ + start_, static_cast<usize>(end_ - start_)); }

  Option<char32_t> next();
  Option<char32_t> next_back();
  usize len() const { return is_char_ ? (done_ ? 0 : 1) : static_cast<usize>(end_ - start_); }

  fmt::Result write_to(fmt::Formatter& f) const;

 private:
  u8 buf_[10] = {};
  u8 start_ = 0;
  u8 end_ = 0;
  bool is_char_ = false;
  bool done_ = false;
  char32_t ch_ = 0;
};

struct EscapeDebug : EscapeBuf {};
struct EscapeDefault : EscapeBuf {};
struct EscapeUnicode : EscapeBuf {};

// The common escaper: "\0", "\t", "\n", "\r", "\\", the quotes as configured,
// grapheme extenders (from U+0300) as configured, then printable characters as
// they are and everything else as "\u{...}".
VESK_EXPORT EscapeDebug escape_debug_ext(char32_t c, EscapeDebugExtConfig config);
// Every option on.
inline EscapeDebug escape_debug(char32_t c) { return escape_debug_ext(c, {true, true, true}); }
// Backslash forms for tab, CR, LF, quotes and backslash; ASCII 0x20 to 0x7E as
// they are; everything else "\u{...}".
VESK_EXPORT EscapeDefault escape_default(char32_t c);
// Always "\u{...}".
VESK_EXPORT EscapeUnicode escape_unicode(char32_t c);

}  // namespace vesk::core::char_

namespace vesk::core::fmt {
template <>
struct Display<char_::EscapeDebug> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const char_::EscapeDebug& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Display<char_::EscapeDefault> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const char_::EscapeDefault& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Display<char_::EscapeUnicode> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const char_::EscapeUnicode& self, Formatter& f) { return fmt(&self, &f); }
};
// The character in single quotes, escaped (grapheme extenders and the single
// quote escaped, the double quote not).
template <>
struct Debug<char32_t> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const char32_t& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
