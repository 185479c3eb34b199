#include "alloc/src/fmt/format.h"

#include "core/src/fmt/write.h"
#include "core/src/result/unwrap_failed.h"

namespace vesk::alloc::fmt {

string::String format(core::fmt::Arguments args) {
  auto text = args.as_str();
  if (text.is_some()) return string::String::from(text.value());
  return format::format_inner(args);
}

string::String format::format_inner(core::fmt::Arguments args) {
  string::String s = string::String::with_capacity(args.estimated_capacity());
  if (core::fmt::is_err(core::fmt::write(core::fmt::as_dyn_write(s), args))) {
    static constexpr core::panic::Location location{"library/alloc/src/fmt.vk", 655, 14};
    core::result::unwrap_failed(
        "a formatting trait implementation returned an error when the underlying stream did not",
        core::fmt::as_dyn_debug(core::fmt::Error{}), location);
  }
  return s;
}

}  // namespace vesk::alloc::fmt
