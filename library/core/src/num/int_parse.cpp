/*
 * Raises the panic for an unsupported radix outside the parsing template, which therefore needs no
 * panicking or format-argument includes.
 */
#include "core/src/num/int_parse.h"

#include "core/src/fmt/num.h"
#include "core/src/panicking/panicking.h"
#include "vesk/fmt/format_args.h"

namespace vesk::core::num {

void from_ascii_radix_panic(u32 radix) {
  panicking::panic_fmt(
      vesk::fmt::format_args<"from_ascii_radix: radix must lie in the range `[2, 36]` - found {}">(radix));
}

}  // namespace vesk::core::num
