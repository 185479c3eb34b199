// The writer of escaped runs that the debug forms of text share (defined
// with Debug<Str>); the library's own, not declared in installed headers.
#pragma once

#include "core/src/char/escape.h"
#include "core/src/fmt/traits.h"

namespace vesk::core::fmt {

// Writes a text with the debug escapes of `config`, unescaped runs in one
// write_str each, without quotes.
Result write_escaped_run(Formatter& f, Str text, char_::EscapeDebugExtConfig config);

}  // namespace vesk::core::fmt
