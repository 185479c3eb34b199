#include "alloc/src/collections/try_reserve_error.h"

namespace vesk::core::fmt {

Result Display<::vesk::alloc::collections::TryReserveError>::fmt(
    const ::vesk::alloc::collections::TryReserveError& self, Formatter& f) {
  return f.pad(
      self.is_capacity_overflow()
          ? Str("memory allocation failed because the computed capacity exceeded the collection's maximum")
          : Str("memory allocation failed because the memory allocator returned an error"));
}

}  // namespace vesk::core::fmt
