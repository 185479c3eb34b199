// How panic reports and the allocation-failure report print backtraces.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"

namespace vesk::std::panic {

enum class BacktraceStyle : u8 { Short = 0, Full = 1, Off = 2 };

// From VESK_BACKTRACE, read once and cached: unset or "0" is off, "full" is
// full, anything else short.
VESK_EXPORT BacktraceStyle get_backtrace_style();
VESK_EXPORT void set_backtrace_style(BacktraceStyle style);

}  // namespace vesk::std::panic
