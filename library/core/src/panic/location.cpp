#include "core/src/panic/location_fmt.h"

#include "core/src/fmt/num.h"
#include "core/src/fmt/traits.h"
#include "vesk/fmt/format_args.h"

namespace vesk::core::fmt {

Result Display<panic::Location>::fmt(const void* value, Formatter* f) {
  const panic::Location& self = *static_cast<const panic::Location*>(value);
  return f->write_fmt(vesk::fmt::format_args<"{}:{}:{}">(self.file, self.line, self.col));
}

}  // namespace vesk::core::fmt
