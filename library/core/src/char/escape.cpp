/*
 * Chooses and stores the escaped form of a character. The escape functions pick a form, and the
 * EscapeBuf factories store it either as the character itself, with done_ marking it consumed, or
 * as ASCII text between start_ and end_. Iteration and write_to check is_char_ to know which form
 * they hold. Writing leaves the escape unchanged and covers only what has not been yielded yet.
 */
#include "core/src/char/escape.h"

#include "core/src/char/methods.h"
#include "core/src/char/properties.h"
#include "core/src/fmt/formatter.h"
#include "core/src/unicode/printable.h"

namespace vesk::core::char_ {

// start_ and end_ stay 0 here, so text() is empty for this form and the character must be read
// from ch_.
EscapeBuf EscapeBuf::character(char32_t c) {
  EscapeBuf e;
  e.is_char_ = true;
  e.ch_ = c;
  return e;
}

EscapeBuf EscapeBuf::backslash(char c) {
  EscapeBuf e;
  e.buf_[0] = '\\';
  e.buf_[1] = static_cast<u8>(c);
  e.end_ = 2;
  return e;
}

EscapeBuf EscapeBuf::unicode(char32_t c) {
  constexpr char HEX[] = "0123456789abcdef";
  u32 v = static_cast<u32>(c);
  EscapeBuf e;
  // Written backwards: "}" then the digits, then "\u{", so that the text
  // ends at the buffer's end.
  u8 pos = 10;
  e.buf_[--pos] = '}';
  do {
    e.buf_[--pos] = static_cast<u8>(HEX[v & 15]);
    v >>= 4;
  } while (v != 0);
  e.buf_[--pos] = '{';
  e.buf_[--pos] = 'u';
  e.buf_[--pos] = '\\';
  // U+0301 has three digits and starts at 3; U+10FFFF has six and starts at 0, using the whole
  // buffer.
  e.start_ = pos;
  e.end_ = 10;
  return e;
}

Option<char32_t> EscapeBuf::next() {
  if (is_char_) {
    if (done_) return None;
    done_ = true;
    return ch_;
  }
  if (start_ == end_) return None;
  return static_cast<char32_t>(buf_[start_++]);
}

Option<char32_t> EscapeBuf::next_back() {
  // With a single character, both ends are the same item.
  if (is_char_) return next();
  if (start_ == end_) return None;
  return static_cast<char32_t>(buf_[--end_]);
}

fmt::Result EscapeBuf::write_to(fmt::Formatter& f) const {
  if (is_char_) return done_ ? fmt::Result::Ok : f.write_char(ch_);
  return f.write_str(text());
}

namespace {

// The fixed backslash forms of the debug escaper, or 0.
char backslash_form(char32_t c) {
  switch (c) {
    // The digit '0' is not the zero value, so NUL is still told apart from "no fixed form".
    case U'\0':
      return '0';
    case U'\t':
      return 't';
    case U'\r':
      return 'r';
    case U'\n':
      return 'n';
    case U'\\':
      return '\\';
    default:
      return 0;
  }
}

}  // namespace

EscapeDebug escape_debug_ext(char32_t c, EscapeDebugExtConfig config) {
  // Comes first, so no option can switch these forms off.
  if (char b = backslash_form(c)) return EscapeDebug{EscapeBuf::backslash(b)};
  if (c == U'"')
    return EscapeDebug{config.escape_double_quote ? EscapeBuf::backslash('"') : EscapeBuf::character(c)};
  if (c == U'\'')
    return EscapeDebug{config.escape_single_quote ? EscapeBuf::backslash('\'') : EscapeBuf::character(c)};
  // Must precede the printable test, which could otherwise let an extender through unescaped. The
  // comparison with 0x300 spares lower characters the lookup.
  if (config.escape_grapheme_extended && c >= 0x300 && is_grapheme_extended(c))
    return EscapeDebug{EscapeBuf::unicode(c)};
  if (unicode::printable::is_printable(c)) return EscapeDebug{EscapeBuf::character(c)};
  return EscapeDebug{EscapeBuf::unicode(c)};
}

EscapeDefault escape_default(char32_t c) {
  switch (c) {
    case U'\t':
      return EscapeDefault{EscapeBuf::backslash('t')};
    case U'\r':
      return EscapeDefault{EscapeBuf::backslash('r')};
    case U'\n':
      return EscapeDefault{EscapeBuf::backslash('n')};
    case U'\'':
    case U'"':
    case U'\\':
      return EscapeDefault{EscapeBuf::backslash(static_cast<char>(c))};
    default:
      if (c >= 0x20 && c <= 0x7E) return EscapeDefault{EscapeBuf::character(c)};
      return EscapeDefault{EscapeBuf::unicode(c)};
  }
}

EscapeUnicode escape_unicode(char32_t c) { return EscapeUnicode{EscapeBuf::unicode(c)}; }

}  // namespace vesk::core::char_

namespace vesk::core::fmt {

Result Display<char_::EscapeDebug>::fmt(const void* value, Formatter* f) {
  const char_::EscapeDebug& self = *static_cast<const char_::EscapeDebug*>(value);
  return self.write_to(*f);
}
Result Display<char_::EscapeDefault>::fmt(const void* value, Formatter* f) {
  const char_::EscapeDefault& self = *static_cast<const char_::EscapeDefault*>(value);
  return self.write_to(*f);
}
Result Display<char_::EscapeUnicode>::fmt(const void* value, Formatter* f) {
  const char_::EscapeUnicode& self = *static_cast<const char_::EscapeUnicode*>(value);
  return self.write_to(*f);
}

Result Debug<char32_t>::fmt(const void* value, Formatter* f) {
  const char32_t& self = *static_cast<const char32_t*>(value);
  VESK_TRY_FMT(f->write_char(U'\''));
  // The single quote delimits this output, so it has to be escaped; a double quote inside is
  // unambiguous and stays as it is.
  char_::EscapeDebug e = char_::escape_debug_ext(self, {true, true, false});
  VESK_TRY_FMT(e.write_to(*f));
  return f->write_char(U'\'');
}

}  // namespace vesk::core::fmt
