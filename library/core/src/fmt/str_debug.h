// Debug of text and the shared writer of escaped runs.
#pragma once

#include "core/src/char/escape.h"
#include "core/src/fmt/traits.h"

namespace vesk::core::fmt {

// Writes a text with the debug escapes of `config`, unescaped runs in one
// write_str each, without quotes.
Result write_escaped_run(Formatter& f, Str text, char_::EscapeDebugExtConfig config);

// "..." with the debug escapes.
template <>
struct Debug<Str> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const Str& self, Formatter& f) { return fmt(&self, &f); }
};

}  // namespace vesk::core::fmt
