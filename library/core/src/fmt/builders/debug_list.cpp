/*
 * Binds the shared entry code to the closing `]`: each call passes on inner_, which keeps the
 * separator state and the first error, and entry returns the builder for chaining.
 */
#include "core/src/fmt/builders/debug_list.h"

#include "core/src/fmt/builders/debug_inner_ops.h"

namespace vesk::core::fmt::builders {

DebugList& DebugList::entry(DynDebug value) {
  detail::entry(inner_, value);
  return *this;
}

Result DebugList::finish() { return detail::finish(inner_, ']'); }

Result DebugList::finish_non_exhaustive() { return detail::finish_non_exhaustive(inner_, ']'); }

}  // namespace vesk::core::fmt::builders

namespace vesk::core::fmt {

builders::DebugList Formatter::debug_list() { return builders::DebugList(*this); }

}  // namespace vesk::core::fmt
