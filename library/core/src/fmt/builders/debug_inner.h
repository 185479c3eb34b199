// The part that lists and sets share: entries separated by ", " (compact) or
// one indented `entry,` line each (pretty), with a sticky result.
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

  void entry(DynDebug value);
  // `close` is the one-byte closing bracket.
  Result finish(char close);
  Result finish_non_exhaustive(char close);
};

}  // namespace vesk::core::fmt::builders::detail
