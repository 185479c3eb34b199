/*
 * Supplies the fixed message and the two formatted forms of TryFromIntError. Display takes its
 * text from description, so the wording lives in one place, and pads it; Debug prints the tuple
 * form around the unit field, which holds no detail about the failed conversion.
 */
#include "core/src/num/error.h"

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/debug_impls.h"

namespace vesk::core::num::error {

str::Str TryFromIntError::description() const { return "out of range integral type conversion attempted"; }

}  // namespace vesk::core::num::error

namespace vesk::core::fmt {

Result Display<::vesk::core::num::error::TryFromIntError>::fmt(const void* self, Formatter* f) {
  return f->pad(static_cast<const ::vesk::core::num::error::TryFromIntError*>(self)->description());
}

Result Debug<::vesk::core::num::error::TryFromIntError>::fmt(const void* self, Formatter* f) {
  return f->debug_tuple_field1_finish(
      "TryFromIntError",
      as_dyn_debug(static_cast<const ::vesk::core::num::error::TryFromIntError*>(self)->unit));
}

}  // namespace vesk::core::fmt
