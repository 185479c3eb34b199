// Strings as template arguments: the format string itself, names, and texts
// joined at compile time.
#pragma once

#include "core/src/primitive.h"

namespace vesk::fmt {

template <usize N>
struct FixedString {
  char data[N] = {};
  constexpr FixedString() = default;
  consteval FixedString(const char (&text)[N]) {
    for (usize i = 0; i < N; ++i) data[i] = text[i];
  }
  static constexpr usize size = N - 1;
  constexpr bool equals(const char* other, usize len) const {
    if (len != size) return false;
    for (usize i = 0; i < len; ++i)
      if (data[i] != other[i]) return false;
    return true;
  }
};

// The texts one after the other, as one string.
template <FixedString... Parts>
consteval auto concat() {
  FixedString<(Parts.size + ... + 0) + 1> out;
  usize n = 0;
  ((([&] {
     for (usize i = 0; i < Parts.size; ++i) out.data[n++] = Parts.data[i];
   })()),
   ...);
  out.data[n] = '\0';
  return out;
}

}  // namespace vesk::fmt
