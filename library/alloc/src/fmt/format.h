// Formatting into a new String.
#pragma once

#include "alloc/src/string/string.h"
#include "core/src/export.h"
#include "core/src/fmt/arguments.h"

namespace vesk::alloc::fmt {

// The holder of format's slow path (a class, so that it can share the name).
struct format {
  // Runs the template into a String sized once by its capacity estimate.
  VESK_EXPORT static string::String format_inner(core::fmt::Arguments args);
};

// A copy of the static text, or format_inner.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
VESK_EXPORT string::String format(core::fmt::Arguments args);
#pragma GCC diagnostic pop

}  // namespace vesk::alloc::fmt
