#include "core/src/fmt/builders/debug_set.h"

namespace vesk::core::fmt::builders {

DebugSet& DebugSet::entry(DynDebug value) {
  inner_.entry(value);
  return *this;
}

Result DebugSet::finish() { return inner_.finish('}'); }

Result DebugSet::finish_non_exhaustive() { return inner_.finish_non_exhaustive('}'); }

}  // namespace vesk::core::fmt::builders

namespace vesk::core::fmt {

builders::DebugSet Formatter::debug_set() { return builders::DebugSet(*this); }

}  // namespace vesk::core::fmt
