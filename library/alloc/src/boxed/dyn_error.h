// BoxDynError: the owner of an error object of unknown type, as a fat pointer
// (data, error table) over a block of the global allocator. Dropping it runs
// the object's destructor and frees the block with the table's size and
// alignment (nothing for size 0).
#pragma once

#include <type_traits>

#include "alloc/src/boxed/dyn_box.h"
#include "core/src/error/error.h"

namespace vesk::alloc::boxed {

using BoxDynError = Box<core::ptr::Dyn<core::error::ErrorVTable>>;

// `value` moved into a new block behind its error table.
template <class T>
requires core::error::ErrorObject<::std::remove_cvref_t<T>> BoxDynError box_error(T&& value) {
  using V = ::std::remove_cvref_t<T>;
  return Box<V>::new_(static_cast<T&&>(value)).into_dyn(&core::error::error_vtable<V>);
}

// The boxed object, borrowed.
inline core::error::DynError as_dyn_error(const BoxDynError& error) {
  return core::error::DynError{error.as_dyn()};
}

}  // namespace vesk::alloc::boxed
