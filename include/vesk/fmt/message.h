// A compile-time text of the diagnostics. Its bytes become a template argument
// of the compile error, and compilers show such an argument with escapes for
// quotes, backslashes and every byte outside printable ASCII: the library's
// own words quote with backticks, and characters of the format string outside
// printable ASCII are written as U+XXXX.
#pragma once

#include "core/src/primitive.h"
#include "vesk/fmt/type_name.h"

namespace vesk::fmt::detail {

inline constexpr usize MESSAGE_CAPACITY = 1024;

struct Message {
  char data[MESSAGE_CAPACITY] = {};
};

constexpr bool is_printable_ascii(u8 b) { return b >= 0x20 && b < 0x7F; }

// Appends to a message; what does not fit ends it with "...".
struct MessageWriter {
  Message message;
  usize len = 0;

  constexpr void put(char c) {
    if (len + 4 < MESSAGE_CAPACITY) {
      message.data[len++] = c;
    } else if (len + 4 == MESSAGE_CAPACITY) {
      for (int i = 0; i < 3; ++i) message.data[len++] = '.';
    }
  }
  constexpr void text(const char* s) {
    while (*s != '\0') put(*s++);
  }
  constexpr void text(const char* s, usize n) {
    for (usize i = 0; i < n; ++i) put(s[i]);
  }
  constexpr void number(usize v) {
    char digits[20] = {};
    usize n = 0;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    while (n > 0) put(digits[--n]);
  }
  constexpr void hex(u32 v, usize min_digits) {
    char digits[8] = {};
    usize n = 0;
    do {
      digits[n++] = "0123456789ABCDEF"[v & 0xF];
      v >>= 4;
    } while (v != 0 || n < min_digits);
    while (n > 0) put(digits[--n]);
  }
  // A character of the format string: `c` when printable, else U+XXXX.
  constexpr void character(u32 scalar) {
    if (scalar < 0x80 && is_printable_ascii(static_cast<u8>(scalar))) {
      put('`');
      put(static_cast<char>(scalar));
      put('`');
    } else {
      text("U+");
      hex(scalar, 4);
    }
  }
  // "1 argument", "no arguments", "2 arguments".
  constexpr void count_of(usize n, const char* singular, const char* plural) {
    if (n == 0) {
      text("no ");
      text(plural);
      return;
    }
    number(n);
    put(' ');
    text(n == 1 ? singular : plural);
  }
  constexpr void type(TypeName name) {
    put('`');
    text(name.data, name.len);
    put('`');
  }
};

}  // namespace vesk::fmt::detail
