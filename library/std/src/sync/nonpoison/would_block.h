// The error of a non-poisoning try_lock that would have had to wait.
#pragma once

#include "core/src/fmt/traits.h"
#include "core/src/result/result.h"

namespace vesk::std::sync::nonpoison {

struct WouldBlock {};

template <class G>
using TryLockResult = core::result::Result<G, WouldBlock>;

}  // namespace vesk::std::sync::nonpoison

namespace vesk::core::fmt {
// "try_lock failed because the operation would block"
template <>
struct Display<std::sync::nonpoison::WouldBlock> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sync::nonpoison::WouldBlock& self, Formatter& f) { return fmt(&self, &f); }
};
// "WouldBlock"
template <>
struct Debug<std::sync::nonpoison::WouldBlock> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const std::sync::nonpoison::WouldBlock& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
