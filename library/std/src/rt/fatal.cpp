/*
 * Formats straight to the raw writer and drops its result, so a failed write still reaches the
 * abort.
 */
#include "std/src/rt/fatal.h"

#include "std/src/process/process.h"
#include "std/src/sys/stdio/unix/stderr.h"

namespace vesk::std::rt {

void fatal_runtime_error(core::fmt::Arguments text) {
  sys::stdio::unix::Stderr stderr_;
  (void)stderr_.write_fmt(text);
  process::abort();
}

}  // namespace vesk::std::rt
