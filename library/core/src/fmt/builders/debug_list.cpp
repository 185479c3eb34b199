#include "core/src/fmt/builders/debug_list.h"

namespace vesk::core::fmt::builders {

DebugList& DebugList::entry(DynDebug value) {
  inner_.entry(value);
  return *this;
}

Result DebugList::finish() { return inner_.finish(']'); }

Result DebugList::finish_non_exhaustive() { return inner_.finish_non_exhaustive(']'); }

}  // namespace vesk::core::fmt::builders

namespace vesk::core::fmt {

builders::DebugList Formatter::debug_list() { return builders::DebugList(*this); }

}  // namespace vesk::core::fmt
