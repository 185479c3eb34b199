// The formatting function of a trait implementation in the shape that argument
// records and `&dyn Debug` tables call: FmtFn, the value's address and a
// formatter.
//
// A trait implementation that the library defines out of line declares its
// definition in exactly that shape, next to an inline typed overload for C++
// callers:
//   VESK_EXPORT static Result fmt(const void* self, Formatter* f);
//   static Result fmt(const T& self, Formatter& f) { return fmt(&self, &f); }
// so a record points at the implementation itself and a call through it is one
// indirect call. Every other implementation (header templates, user types) is
// reached through a thunk of the right shape, into which the compiler inlines
// it. A function is never called through a pointer of another type.
#pragma once

#include "core/src/fmt/arguments.h"
#include "core/src/fmt/result.h"

namespace vesk::core::fmt {

// Whether Impl declares a fmt of the record's shape.
template <class Impl>
concept HasRecordFmt = requires {
  static_cast<FmtFn>(&Impl::fmt);
};

template <class Impl, class T>
Result fmt_thunk(const void* value, Formatter* f) {
  return Impl::fmt(*static_cast<const T*>(value), *f);
}

// The function a record for a T formatted by Impl points at.
template <class Impl, class T>
constexpr FmtFn fmt_fn() {
  if constexpr (HasRecordFmt<Impl>)
    return static_cast<FmtFn>(&Impl::fmt);
  else
    return &fmt_thunk<Impl, T>;
}

}  // namespace vesk::core::fmt
