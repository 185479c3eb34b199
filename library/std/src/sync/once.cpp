/*
 * Writes the Debug forms of Once and its run state; only the latter reads the value.
 */
#include "std/src/sync/once.h"

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/debug_impls.h"
#include "core/src/fmt/formatter.h"

namespace vesk::core::fmt {

Result Debug<std::sync::Once>::fmt(const void*, Formatter* f) {
  return f->debug_struct("Once").finish_non_exhaustive();
}

Result Debug<std::sync::OnceState>::fmt(const void* value, Formatter* f) {
  // The pointer arrives untyped and must refer to a OnceState, as the typed overload guarantees.
  const std::sync::OnceState& self = *static_cast<const std::sync::OnceState*>(value);
  bool poisoned = self.is_poisoned();
  return f->debug_struct("OnceState").field("poisoned", poisoned).finish();
}

}  // namespace vesk::core::fmt
