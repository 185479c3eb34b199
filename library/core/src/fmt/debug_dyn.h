// `&dyn Debug`: a value of unknown type with its Debug formatting function, as
// the assertion entry points receive their operands. After the table header the
// only operation is fmt.
#pragma once

#include "core/src/fmt/fmt_fn.h"
#include "core/src/fmt/traits.h"
#include "core/src/ptr/vtable.h"

namespace vesk::core::fmt {

struct DebugVTable {
  ptr::VTableHeader header;
  FmtFn fmt;
};

struct DynDebug : ptr::Dyn<DebugVTable> {};

// The table's fmt is Debug<T>'s own function when it has the record's shape.
template <class T>
inline constexpr DebugVTable debug_vtable = {ptr::vtable_header<T>(), fmt_fn<Debug<T>, T>()};

template <class T>
DynDebug as_dyn_debug(const T& value) {
  return DynDebug{{const_cast<T*>(&value), &debug_vtable<T>}};
}

template <>
struct Debug<DynDebug> {
  static Result fmt(const DynDebug& self, Formatter& f) { return self.vtable->fmt(self.data, &f); }
};

}  // namespace vesk::core::fmt
