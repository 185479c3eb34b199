// Writing the entries of a DebugInner and closing it.
#pragma once

#include "core/src/fmt/builders/debug_inner.h"

namespace vesk::core::fmt::builders::detail {

void entry(DebugInner& inner, DynDebug value);
// `close` is the one-byte closing bracket.
Result finish(DebugInner& inner, char close);
// Closes with ".." for entries left out before `close`.
Result finish_non_exhaustive(DebugInner& inner, char close);

}  // namespace vesk::core::fmt::builders::detail
