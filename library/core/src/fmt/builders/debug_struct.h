// DebugStruct: the debug form of a record with named fields, from
// Formatter::debug_struct. Compact: `Foo { a: 1, b: 2 }`; pretty (alternate
// flag): one indented `name: value,` line per field between `Foo {` and `}`.
// The first failed write is kept: later calls write nothing and finish returns
// the error.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/debug_dyn.h"
#include "core/src/fmt/formatter.h"

namespace vesk::core::fmt::builders {

class VESK_EXPORT DebugStruct {
 public:
  DebugStruct& field(Str name, DynDebug value);
  template <class T>
  DebugStruct& field(Str name, const T& value) {
    return field(name, as_dyn_debug(value));
  }

  // Closes the record: " }" (compact) or "}" (pretty) after fields, nothing
  // without fields (the name alone).
  Result finish();
  // Closes the record with ".." for fields left out: "Foo { a: 1, .. }",
  // "Foo { .. }", or an indented ".." line in the pretty form.
  Result finish_non_exhaustive();

 private:
  friend class fmt::Formatter;
  DebugStruct(Formatter& f, Str name) : fmt_(&f), result_(f.write_str(name)), has_fields_(false) {}

  Formatter* fmt_;
  Result result_;
  bool has_fields_;
};

}  // namespace vesk::core::fmt::builders
