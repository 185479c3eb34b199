// The state that lists and sets share: entries separated by ", " (compact) or
// one indented `entry,` line each (pretty), with a sticky result. The public
// builders hold one; the code that writes entries is the library's own
// (debug_inner_ops.h), so that installed headers declare none of it.
#pragma once

#include "core/src/fmt/debug_dyn.h"
#include "core/src/fmt/formatter.h"

namespace vesk::core::fmt::builders::detail {

struct DebugInner {
  Formatter* fmt;
  Result result;
  bool has_fields;

  // Writes `open` and starts with no entries.
  static DebugInner start(Formatter& f, Str open) { return DebugInner{&f, f.write_str(open), false}; }
};

}  // namespace vesk::core::fmt::builders::detail
