/*
 * Keeps the Debug output of the condition-variable types out of line: a struct form that shows no
 * fields, and a one-field tuple for the wait's outcome.
 */
#include "std/src/sync/wait_timeout.h"

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/debug_impls.h"
#include "core/src/fmt/formatter.h"

namespace vesk::std::sync::condvar {

core::fmt::Result condvar_debug(core::fmt::Formatter& f) {
  return f.debug_struct("Condvar").finish_non_exhaustive();
}

}  // namespace vesk::std::sync::condvar

namespace vesk::core::fmt {

// The type-erased form: `value` must point to a WaitTimeoutResult.
Result Debug<std::sync::WaitTimeoutResult>::fmt(const void* value, Formatter* f) {
  const std::sync::WaitTimeoutResult& self = *static_cast<const std::sync::WaitTimeoutResult*>(value);
  bool timed_out = self.timed_out();
  return f->debug_tuple("WaitTimeoutResult").field(timed_out).finish();
}

}  // namespace vesk::core::fmt
