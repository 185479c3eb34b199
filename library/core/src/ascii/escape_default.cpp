/*
 * Turns a byte into its escape text through a table built at compile time. The constructor looks
 * up the byte's kind and fills buf_ and end_, and the formatter then writes whatever has not been
 * yielded yet.
 */
#include "core/src/ascii/escape_default.h"

#include "core/src/fmt/builders/builders.h"

namespace vesk::core::ascii {

namespace {

// Per byte: 0 for "as it is", a letter for a backslash form, 'x' for hex.
constexpr struct Table {
  char kind[256];
  constexpr Table() : kind() {
    // This first pass must come before the one below, which overwrites 'x' for tab, CR and LF, and
    // 0 for the quotes and the backslash.
    for (int b = 0; b < 256; ++b) kind[b] = (b < 0x20 || b >= 0x7F) ? 'x' : 0;
    const char backslashed[] = "\t\r\n\"'\\";
    const char letters[] = "trn\"'\\";
    // The two strings pair up by index: '\r' at index 1 takes the letter 'r'.
    for (int i = 0; i < 6; ++i) kind[static_cast<u8>(backslashed[i])] = letters[i];
  }
} TABLE;

constexpr char HEX[] = "0123456789abcdef";

}  // namespace

bool is_unescaped(u8 byte) { return TABLE.kind[byte] == 0; }

EscapeDefault::EscapeDefault(u8 byte) : buf_() {
  char k = TABLE.kind[byte];
  if (k == 0) {
    buf_[0] = byte;
    end_ = 1;
  } else if (k == 'x') {
    buf_[0] = '\\';
    buf_[1] = 'x';
    // High digit first: 0x0B gives "\x0b", filling all four bytes of buf_.
    buf_[2] = static_cast<u8>(HEX[byte >> 4]);
    buf_[3] = static_cast<u8>(HEX[byte & 15]);
    end_ = 4;
  } else {
    buf_[0] = '\\';
    buf_[1] = static_cast<u8>(k);
    end_ = 2;
  }
}

}  // namespace vesk::core::ascii

namespace vesk::core::fmt {

Result Display<ascii::EscapeDefault>::fmt(const void* value, Formatter* f) {
  const ascii::EscapeDefault& self = *static_cast<const ascii::EscapeDefault*>(value);
  return f->write_str(self.as_str());
}

Result Debug<ascii::EscapeDefault>::fmt(const void*, Formatter* f) {
  return f->debug_struct("EscapeDefault").finish_non_exhaustive();
}

}  // namespace vesk::core::fmt
