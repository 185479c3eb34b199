// DebugSet: the debug form of a set, from Formatter::debug_set.
// Compact: `{1, 2}`; pretty (alternate flag): one indented `entry,` line per
// entry between `{` and `}`. The first failed write is kept: later calls write
// nothing and finish returns the error.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/builders/debug_inner.h"

namespace vesk::core::fmt::builders {

class VESK_EXPORT DebugSet {
 public:
  DebugSet& entry(DynDebug value);
  template <class T>
  DebugSet& entry(const T& value) {
    return entry(as_dyn_debug(value));
  }

  // Closes with "}".
  Result finish();
  // Closes with ".." for entries left out: "{1, ..}", "{..}", or an indented
  // ".." line in the pretty form.
  Result finish_non_exhaustive();

 private:
  friend class fmt::Formatter;
  explicit DebugSet(Formatter& f) : inner_(detail::DebugInner::start(f, "{")) {}

  detail::DebugInner inner_;
};

}  // namespace vesk::core::fmt::builders
