// Error objects of any type behind a fat pointer, as an io::Error of kind
// Custom holds them:
//
//   struct Missing { vx::String key; };           a type of one's own: it needs
//   template <> struct vesk::core::fmt::Display<Missing> { ... };   Display and
//   template <> struct vesk::core::fmt::Debug<Missing> { ... };     Debug
//
//   vx::BoxDynError b = vx::box_error(Missing{...});   owned, on the heap
//   vx::DynError d = vx::as_dyn_error(value);          borrowed
//   vx::format<"{}: {:?}">(d, d)                       the object's Display, Debug
//   d.source()                                         Option<DynError>
//
// The type may also declare `vx::Option<vx::DynError> source() const` (the
// error it wraps, default None), `cause() const` (default: source()) and
// `vx::Str description() const` (default: the empty text). error_vtable<T>
// is the table built from all of these. Specialise the traits before the
// type is first used as an error object: whether it is one is decided once.
#pragma once

#include "vesk/detail/macros_off.h"

#include "alloc/src/boxed/dyn_error.h"
#include "alloc/src/boxed/string_error.h"
#include "core/src/error/error.h"
#include "vesk/result.h"

#include "vesk/detail/macros_on.h"

namespace vx {

using vesk::alloc::boxed::as_dyn_error;
using vesk::alloc::boxed::box_error;
using vesk::alloc::boxed::BoxDynError;
using vesk::alloc::boxed::StringError;
using vesk::core::error::as_dyn_error;
using vesk::core::error::DynError;
using vesk::core::error::error_vtable;
using vesk::core::error::ErrorObject;
using vesk::core::error::ErrorVTable;

}  // namespace vx
