#include "std/src/sync/once.h"

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/debug_impls.h"
#include "core/src/fmt/formatter.h"

namespace vesk::core::fmt {

Result Debug<std::sync::Once>::fmt(const std::sync::Once&, Formatter& f) {
  return f.debug_struct("Once").finish_non_exhaustive();
}

Result Debug<std::sync::OnceState>::fmt(const std::sync::OnceState& self, Formatter& f) {
  bool poisoned = self.is_poisoned();
  return f.debug_struct("OnceState").field("poisoned", poisoned).finish();
}

}  // namespace vesk::core::fmt
