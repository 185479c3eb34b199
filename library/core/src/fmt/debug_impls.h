// Debug forms of the library's small types that follow the builders: truth
// values, the unit value, options, arrays, the characters of a text, and the
// remaining bytes of a chunk iterator.
#pragma once

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/traits.h"
#include "core/src/option/option.h"
#include "core/src/str/iter/chars.h"
#include "core/src/str/lossy.h"

namespace vesk::core::fmt {

// As Display: "true" or "false" through pad.
template <>
struct Debug<bool> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const bool& self, Formatter& f) { return fmt(&self, &f); }
};

// "()" through pad.
template <>
struct Debug<Unit> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const Unit& self, Formatter& f) { return fmt(&self, &f); }
};

// "None", or a tuple named "Some" with the value.
template <class T>
struct Debug<option::Option<T>> {
  static Result fmt(const option::Option<T>& self, Formatter& f) {
    if (self.is_none()) return f.write_str("None");
    return f.debug_tuple_field1_finish("Some", as_dyn_debug(self.value()));
  }
};

// A list of the elements (an array, or a slice as a pointer and a length).
template <class T>
struct SliceView {
  const T* ptr;
  usize len;
};
template <class T>
struct Debug<SliceView<T>> {
  static Result fmt(const SliceView<T>& self, Formatter& f) {
    builders::DebugList list = f.debug_list();
    for (usize i = 0; i < self.len; ++i) list.entry(as_dyn_debug(self.ptr[i]));
    return list.finish();
  }
};
template <class T, usize N>
struct Debug<T[N]> {
  static Result fmt(const T (&self)[N], Formatter& f) {
    builders::DebugList list = f.debug_list();
    for (usize i = 0; i < N; ++i) list.entry(as_dyn_debug(self[i]));
    return list.finish();
  }
};

// "Chars(" and the list of the remaining characters, then ")".
template <>
struct Debug<str::iter::Chars> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const str::iter::Chars& self, Formatter& f) { return fmt(&self, &f); }
};

// A struct "Utf8Chunks" with the lossy debug view of what is left as "source".
template <>
struct Debug<str::lossy::Utf8Chunks> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const str::lossy::Utf8Chunks& self, Formatter& f) { return fmt(&self, &f); }
};

}  // namespace vesk::core::fmt
