// DebugTuple: the debug form of a record with unnamed fields, from
// Formatter::debug_tuple. Compact: `Foo(1, 2)`, and `(1,)` for one field under
// an empty name, so that it reads as a one-element tuple; pretty (alternate
// flag): one indented `value,` line per field between `Foo(` and `)`. The first
// failed write is kept: later calls write nothing and finish returns the error.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/debug_dyn.h"
#include "core/src/fmt/formatter.h"

namespace vesk::core::fmt::builders {

class VESK_EXPORT DebugTuple {
 public:
  DebugTuple& field(DynDebug value);
  template <class T>
  DebugTuple& field(const T& value) {
    return field(as_dyn_debug(value));
  }

  // Closes the tuple with ")" after fields; without fields the name alone.
  Result finish();
  // Closes the tuple with ".." for fields left out: "Foo(1, ..)", "Foo(..)",
  // or an indented ".." line in the pretty form.
  Result finish_non_exhaustive();

 private:
  friend class fmt::Formatter;
  DebugTuple(Formatter& f, Str name)
      : fmt_(&f), result_(f.write_str(name)), fields_(0), empty_name_(name.is_empty()) {}

  Formatter* fmt_;
  Result result_;
  usize fields_;
  bool empty_name_;
};

}  // namespace vesk::core::fmt::builders
