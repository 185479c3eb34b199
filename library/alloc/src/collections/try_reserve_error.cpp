#include "alloc/src/collections/try_reserve_error.h"

namespace vesk::core::fmt {

Result Display<::vesk::alloc::collections::TryReserveError>::fmt(
    const ::vesk::alloc::collections::TryReserveError& self, Formatter& f) {
  VESK_TRY_FMT(f.write_str("memory allocation failed"));
  return f.write_str(self.is_capacity_overflow()
                         ? Str(" because the computed capacity exceeded the collection's maximum")
                         : Str(" because the memory allocator returned an error"));
}

}  // namespace vesk::core::fmt
