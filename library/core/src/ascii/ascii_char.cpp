/*
 * Formats one ASCII character, either plain through pad or as a quoted literal. The quoted form is
 * built in a small local buffer and handed to the formatter in one write.
 */
#include "core/src/ascii/ascii_char.h"

#include "core/src/fmt/formatter.h"

namespace vesk::core::fmt {

Result Display<ascii::ascii_char::AsciiChar>::fmt(const void* value, Formatter* f) {
  const ascii::ascii_char::AsciiChar& self = *static_cast<const ascii::ascii_char::AsciiChar*>(value);
  char c = static_cast<char>(self.to_u8());
  return f->pad(Str(&c, 1));
}

Result Debug<ascii::ascii_char::AsciiChar>::fmt(const void* value, Formatter* f) {
  const ascii::ascii_char::AsciiChar& self = *static_cast<const ascii::ascii_char::AsciiChar*>(value);
  constexpr char HEX[] = "0123456789abcdef";
  u8 b = self.to_u8();
  // Six bytes fit the longest form: 0x7F becomes a quote, a backslash, x, 7, f and a quote.
  char buf[6] = {'\'', 0, 0, 0, 0, 0};
  usize n = 1;
  auto backslash = [&](char c) {
    buf[n++] = '\\';
    buf[n++] = c;
  };
  switch (b) {
    case 0:
      backslash('0');
      break;
    case '\t':
      backslash('t');
      break;
    case '\n':
      backslash('n');
      break;
    case '\r':
      backslash('r');
      break;
    case '\'':
      backslash('\'');
      break;
    case '\\':
      backslash('\\');
      break;
    default:
      // Control characters with no short form are split into two hex digits: 0x1B gives HEX[1] and
      // HEX[11], written "\x1b".
      if (b < 0x20 || b == 0x7F) {
        buf[n++] = '\\';
        buf[n++] = 'x';
        buf[n++] = HEX[b >> 4];
        buf[n++] = HEX[b & 15];
      } else {
        buf[n++] = static_cast<char>(b);
      }
  }
  buf[n++] = '\'';
  return f->write_str(Str(buf, n));
}

}  // namespace vesk::core::fmt
