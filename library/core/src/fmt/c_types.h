// Formatting of C++'s own character and string types, which C++ callers have
// at hand: `char` and NUL-terminated `const char*` / `char*`.
//
// `char` is a byte. A byte below 0x80 formats as the ASCII character it
// encodes (Display as that character, padded as a char32_t is; Debug in
// single quotes with the character escapes). A byte of 0x80 or more is not a
// character on its own: Display writes U+FFFD, the replacement that text with
// invalid bytes gets, and Debug keeps the byte as '\xE9' (two upper-case
// hexadecimal digits).
//
// A `const char*` formats as the text up to its NUL: Display with each
// invalid UTF-8 piece replaced by U+FFFD, padded as text (width, precision,
// fill, alignment); Debug in double quotes with the debug escapes, each
// invalid byte as "\xNN". A null pointer formats as (null) in both, Display
// padding it. {:p} still gives the address.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/traits.h"

namespace vesk::core::fmt {

template <>
struct Display<char> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const char& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<char> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const char& self, Formatter& f) { return fmt(&self, &f); }
};

template <>
struct Display<const char*> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const char* const& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<const char*> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const char* const& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Display<char*> {
  static Result fmt(char* const& self, Formatter& f) {
    const char* text = self;
    return Display<const char*>::fmt(text, f);
  }
};
template <>
struct Debug<char*> {
  static Result fmt(char* const& self, Formatter& f) {
    const char* text = self;
    return Debug<const char*>::fmt(text, f);
  }
};

}  // namespace vesk::core::fmt
