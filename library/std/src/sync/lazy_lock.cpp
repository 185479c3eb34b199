/*
 * Keeps the panic for a poisoned cell out of line, so that LazyLock instantiations share one
 * message and location.
 */
#include "std/src/sync/lazy_lock.h"

#include "core/src/panicking/panicking.h"

namespace vesk::std::sync::lazy_lock {

void panic_poisoned() {
  static constexpr core::panic::Location location{"library/std/src/sync/lazy_lock.vk", 415, 5};
  core::panicking::panic("LazyLock instance has previously been poisoned", location);
}

}  // namespace vesk::std::sync::lazy_lock
