// PanicInfo: what a core entry point hands to the panic handler.
#pragma once

#include "core/src/fmt/arguments.h"
#include "core/src/panic/location.h"

namespace vesk::core::panic {

struct PanicInfo {
  const fmt::Arguments* message;
  const Location* location;
  bool may_unwind;
  bool suppress_backtrace;
};

static_assert(sizeof(PanicInfo) == 12);

}  // namespace vesk::core::panic

namespace __veskc {
// The panic handler of std; every core entry point ends here.
[[noreturn]] VESK_EXPORT void vesk_begin_unwind(const vesk::core::panic::PanicInfo& info);
}  // namespace __veskc
