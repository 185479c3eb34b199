// What the encoder knows about each argument: positional or named, and whether
// it can serve as a run-time width or precision.
#pragma once

#include <type_traits>

#include "core/src/primitive.h"
#include "vesk/fmt/fixed_string.h"

namespace vesk::fmt {

template <FixedString Name, class T>
struct NamedArg {
  const T& value;
};

// A named argument: referenced as {name} or as a count {:name$}.
template <FixedString Name, class T>
constexpr NamedArg<Name, T> arg(const T& value) {
  return NamedArg<Name, T>{value};
}

}  // namespace vesk::fmt

namespace vesk::fmt::detail {

// What is known about each argument at compile time. Being named is a flag of
// its own: under the null sanitizer, comparing the address of a name with null
// is not a constant expression.
struct ArgInfo {
  bool named = false;
  const char* name = "";
  usize name_len = 0;
  bool integral = false;
};

// Whether a value of T can be a run-time width or precision: an integer, not a
// truth value and not a character.
template <class T>
inline constexpr bool is_count_type =
    ::std::is_integral_v<T> && !::std::is_same_v<T, bool> && !::std::is_same_v<T, char> &&
    !::std::is_same_v<T, wchar_t> && !::std::is_same_v<T, char8_t> && !::std::is_same_v<T, char16_t> &&
    !::std::is_same_v<T, char32_t>;

template <class A>
struct ArgTraits {
  using Value = A;
  static constexpr ArgInfo info() { return {false, "", 0, is_count_type<A>}; }
  static const Value& value(const A& a) { return a; }
};
template <FixedString Name, class T>
struct ArgTraits<NamedArg<Name, T>> {
  using Value = T;
  static constexpr ArgInfo info() { return {true, Name.data, Name.size, is_count_type<T>}; }
  static const Value& value(const NamedArg<Name, T>& a) { return a.value; }
};

}  // namespace vesk::fmt::detail
