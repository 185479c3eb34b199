/*
 * Raises the two borrow-check panics with the location passed in, which by default is the caller's
 * and not this code's.
 */
#include "core/src/cell/panic.h"

#include "core/src/panicking/panicking.h"

namespace vesk::core::cell {

void panic_already_borrowed(const panic::Location& location) {
  panicking::panic("RefCell already borrowed", location);
}

void panic_already_mutably_borrowed(const panic::Location& location) {
  panicking::panic("RefCell already mutably borrowed", location);
}

}  // namespace vesk::core::cell
