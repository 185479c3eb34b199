// The formatting traits. Each is a class template; a type implements a trait by
// specialising it with a `static Result fmt(const T&, Formatter&)`. The format
// encoder picks the specialisation for each placeholder, and a type without one
// is a compile error at the placeholder. Implementations defined out of line
// also declare their definition in the shape of an argument record's function
// (core/src/fmt/fmt_fn.h), so that records point straight at it.
#pragma once

#include "core/src/fmt/formatter.h"

namespace vesk::core::fmt {

template <class T>
struct Display;
template <class T>
struct Debug;
template <class T>
struct LowerHex;
template <class T>
struct UpperHex;
template <class T>
struct Octal;
template <class T>
struct Binary;
template <class T>
struct LowerExp;
template <class T>
struct UpperExp;
template <class T>
struct Pointer;

// Whether Trait<T> is implemented.
template <template <class> class Trait, class T>
concept Implements = requires(const T& value, Formatter& f) {
  {Trait<T>::fmt(value, f)};
};

template <>
struct Display<str::Str> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const str::Str& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Display<char32_t> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const char32_t& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Display<bool> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const bool& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Display<Error> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const Error& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<Error> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const Error& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Display<Arguments> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const Arguments& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<Arguments> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const Arguments& self, Formatter& f) { return fmt(&self, &f); }
};

}  // namespace vesk::core::fmt
