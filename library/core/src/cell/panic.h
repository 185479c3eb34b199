// The panics of a cell's dynamic borrow check.
#pragma once

#include "core/src/export.h"
#include "core/src/panic/location.h"

namespace vesk::core::cell {

// "RefCell already borrowed"
[[noreturn]] VESK_EXPORT void panic_already_borrowed(
    const panic::Location& location = panic::Location::caller());
// "RefCell already mutably borrowed"
[[noreturn]] VESK_EXPORT void panic_already_mutably_borrowed(
    const panic::Location& location = panic::Location::caller());

}  // namespace vesk::core::cell
