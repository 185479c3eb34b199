// The name of a C++ type as the compiler spells it, read at compile time from
// the signature the compiler gives a function template instantiated with it.
#pragma once

#include "core/src/primitive.h"

namespace vesk::fmt::detail {

struct TypeName {
  const char* data = "";
  usize len = 0;
};

// g++ writes the signature as "... type_name() [with T = NAME]" and clang as
// "... type_name() [T = NAME]": the name runs from "T = " to the final ']'.
template <class T>
constexpr TypeName type_name() {
  const char* s = __PRETTY_FUNCTION__;
  usize len = 0;
  while (s[len] != '\0') ++len;
  for (usize i = 0; i + 4 <= len; ++i) {
    if (s[i] == 'T' && s[i + 1] == ' ' && s[i + 2] == '=' && s[i + 3] == ' ') {
      usize end = len;
      while (end > i + 4 && s[end - 1] != ']') --end;
      return TypeName{s + i + 4, end > i + 4 ? end - 1 - (i + 4) : len - (i + 4)};
    }
  }
  return TypeName{s, len};
}

}  // namespace vesk::fmt::detail
