/*
 * Binds the shared entry code to the closing `}`: inner_ keeps the separator state and the first
 * error between calls, and entries are written as given, without a duplicate check.
 */
#include "core/src/fmt/builders/debug_set.h"

#include "core/src/fmt/builders/debug_inner_ops.h"

namespace vesk::core::fmt::builders {

DebugSet& DebugSet::entry(DynDebug value) {
  detail::entry(inner_, value);
  return *this;
}

Result DebugSet::finish() { return detail::finish(inner_, '}'); }

Result DebugSet::finish_non_exhaustive() { return detail::finish_non_exhaustive(inner_, '}'); }

}  // namespace vesk::core::fmt::builders

namespace vesk::core::fmt {

builders::DebugSet Formatter::debug_set() { return builders::DebugSet(*this); }

}  // namespace vesk::core::fmt
