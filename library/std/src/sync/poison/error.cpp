/*
 * Keeps the lock error texts in plain functions, outside the guard templates. None receives the
 * guard; the try-lock pair chooses by kind alone.
 */
#include "std/src/sync/poison/error.h"

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/formatter.h"

namespace vesk::std::sync::poison {

core::fmt::Result poison_error_display(core::fmt::Formatter& f) {
  return f.pad("poisoned lock: another task failed inside");
}

core::fmt::Result poison_error_debug(core::fmt::Formatter& f) {
  return f.debug_struct("PoisonError").finish_non_exhaustive();
}

core::fmt::Result try_lock_error_display(TryLockErrorKind kind, core::fmt::Formatter& f) {
  // A poisoned try-lock thus reads the same as a PoisonError from a blocking lock.
  if (kind == TryLockErrorKind::Poisoned) return poison_error_display(f);
  return f.pad("try_lock failed because the operation would block");
}

core::fmt::Result try_lock_error_debug(TryLockErrorKind kind, core::fmt::Formatter& f) {
  // The dots stand for the poison error, which is not printed.
  if (kind == TryLockErrorKind::Poisoned) return f.write_str("Poisoned(..)");
  return f.write_str("WouldBlock");
}

}  // namespace vesk::std::sync::poison
