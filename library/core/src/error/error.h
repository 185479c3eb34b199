// The error contract: what an error object of unknown type offers behind a
// fat pointer. A table is a plain struct after the common header (drop, size,
// alignment), with the operations in this order:
//   debug, display    the object's Debug and Display formatting
//   source            the lower-level error this one wraps, or None
//   cause             the older name of the same query
//   description       a short text of the error
//
// A C++ type implements the contract when it specialises fmt::Display and
// fmt::Debug; error_vtable<T> is then its table. It may also declare
//   Option<DynError> source() const;   (default: None)
//   Option<DynError> cause() const;    (default: what source() gives)
//   Str description() const;           (default: the empty text)
// DynError is a borrowed object (`&dyn Error`); the owning form is
// alloc::boxed::BoxDynError.
#pragma once

#include <concepts>
#include <type_traits>

#include "core/src/fmt/fmt_fn.h"
#include "core/src/fmt/traits.h"
#include "core/src/option/option.h"
#include "core/src/ptr/vtable.h"
#include "core/src/str/str.h"

namespace vesk::core::error {

struct DynError;

struct ErrorVTable {
  ptr::VTableHeader header;
  fmt::FmtFn debug;
  fmt::FmtFn display;
  option::Option<DynError> (*source)(const void* self);
  option::Option<DynError> (*cause)(const void* self);
  str::Str (*description)(const void* self);
};

static_assert(sizeof(ErrorVTable) == 32);
static_assert(__builtin_offsetof(ErrorVTable, debug) == 12);
static_assert(__builtin_offsetof(ErrorVTable, display) == 16);
static_assert(__builtin_offsetof(ErrorVTable, source) == 20);
static_assert(__builtin_offsetof(ErrorVTable, cause) == 24);
static_assert(__builtin_offsetof(ErrorVTable, description) == 28);

struct DynError : ptr::Dyn<ErrorVTable> {
  option::Option<DynError> source() const { return vtable->source(data); }
  option::Option<DynError> cause() const { return vtable->cause(data); }
  str::Str description() const { return vtable->description(data); }
};

static_assert(sizeof(DynError) == 8);

template <class T>
concept HasSource = requires(const T& e) {
  { e.source() } -> ::std::same_as<option::Option<DynError>>;
};
template <class T>
concept HasCause = requires(const T& e) {
  { e.cause() } -> ::std::same_as<option::Option<DynError>>;
};
template <class T>
concept HasDescription = requires(const T& e) {
  { e.description() } -> ::std::convertible_to<str::Str>;
};

// Whether T can stand behind an ErrorVTable.
template <class T>
concept ErrorObject = fmt::Implements<fmt::Display, T> && fmt::Implements<fmt::Debug, T>;

namespace detail {

template <class T>
option::Option<DynError> source_of(const void* self) {
  if constexpr (HasSource<T>)
    return static_cast<const T*>(self)->source();
  else
    return option::None;
}
template <class T>
option::Option<DynError> cause_of(const void* self) {
  if constexpr (HasCause<T>)
    return static_cast<const T*>(self)->cause();
  else
    return source_of<T>(self);
}
template <class T>
str::Str description_of(const void* self) {
  if constexpr (HasDescription<T>)
    return static_cast<const T*>(self)->description();
  else
    return str::Str();
}

}  // namespace detail

// The table of T. Each shared object that names it holds its own copy.
template <ErrorObject T>
inline constexpr ErrorVTable error_vtable = {
    ptr::vtable_header<T>(),
    fmt::fmt_fn<fmt::Debug<T>, T>(),
    fmt::fmt_fn<fmt::Display<T>, T>(),
    &detail::source_of<T>,
    &detail::cause_of<T>,
    &detail::description_of<T>,
};

// A borrowed view of `value` as an error object.
template <ErrorObject T>
DynError as_dyn_error(const T& value) {
  return DynError{{const_cast<T*>(&value), &error_vtable<T>}};
}

}  // namespace vesk::core::error

namespace vesk::core::fmt {
// The object's own Display and Debug.
template <>
struct Display<::vesk::core::error::DynError> {
  static Result fmt(const ::vesk::core::error::DynError& self, Formatter& f) {
    return self.vtable->display(self.data, &f);
  }
};
template <>
struct Debug<::vesk::core::error::DynError> {
  static Result fmt(const ::vesk::core::error::DynError& self, Formatter& f) {
    return self.vtable->debug(self.data, &f);
  }
};
}  // namespace vesk::core::fmt
