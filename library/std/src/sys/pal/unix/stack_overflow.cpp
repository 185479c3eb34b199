/*
 * Both steps have empty bodies, so calling them changes nothing.
 */
#include "std/src/sys/pal/unix/stack_overflow.h"

namespace vesk::std::sys::pal::unix::stack_overflow {

void init() {}
void cleanup() {}

}  // namespace vesk::std::sys::pal::unix::stack_overflow
