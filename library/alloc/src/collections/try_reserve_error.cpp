/*
 * Turns a failed reservation into one of two fixed sentences.
 */
#include "alloc/src/collections/try_reserve_error.h"

namespace vesk::core::fmt {

Result Display<::vesk::alloc::collections::TryReserveError>::fmt(const void* value, Formatter* f) {
  const ::vesk::alloc::collections::TryReserveError& self =
      *static_cast<const ::vesk::alloc::collections::TryReserveError*>(value);
  // capacity_overflow() stores alignment 0 and so picks the first text; a refused layout of 32
  // bytes at alignment 4 picks the second.
  return f->pad(
      self.is_capacity_overflow()
          ? Str("memory allocation failed because the computed capacity exceeded the collection's maximum")
          : Str("memory allocation failed because the memory allocator returned an error"));
}

}  // namespace vesk::core::fmt
