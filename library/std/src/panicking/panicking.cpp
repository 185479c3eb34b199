// The panic handler.
//
// Panics cannot unwind yet and there is no hook: the handler writes
// "panicked at {location}:\n{message}\n" on the raw standard-error writer and
// aborts. The hook, the counts and unwinding replace this with the unwinder.
#include "core/src/panic/location_fmt.h"
#include "core/src/panic/panic_info.h"
#include "std/src/process/process.h"
#include "std/src/sys/backtrace/markers.h"
#include "std/src/sys/stdio/unix/stderr.h"
#include "vesk/fmt/format_args.h"

namespace __veskc {

void vesk_begin_unwind(const vesk::core::panic::PanicInfo& info) {
  vesk::std::sys::backtrace::__vesk_end_short_backtrace([&] {
    vesk::std::sys::stdio::unix::Stderr stderr_;
    (void)stderr_.write_fmt(vesk::fmt::format_args<"panicked at {}:\n{}\n">(*info.location, *info.message));
    vesk::std::process::abort();
  });
  __builtin_unreachable();
}

}  // namespace __veskc
