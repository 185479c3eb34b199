// The panic of unwrapping an error: "{text}: {error:?}".
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/debug_dyn.h"
#include "core/src/panic/location.h"

namespace vesk::core::result {

[[noreturn]] VESK_EXPORT void unwrap_failed(str::Str text, fmt::DynDebug error,
                                            const panic::Location& location = panic::Location::caller());

}  // namespace vesk::core::result
