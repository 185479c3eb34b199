/*
 * Raises the panic for a lazy cell whose function panicked earlier, reporting a fixed source
 * location.
 */
#include "core/src/cell/lazy.h"

#include "core/src/panicking/panicking.h"

namespace vesk::core::cell::lazy {

void panic_poisoned() {
  static constexpr panic::Location location{"library/core/src/cell/lazy.vk", 383, 5};
  panicking::panic("LazyCell instance has previously been poisoned", location);
}

}  // namespace vesk::core::cell::lazy
