// Stack-overflow detection: the SIGSEGV and SIGBUS handlers and the alternate
// signal stacks.
//
// Not built yet: start-up installs no handler and cleanup has no alternate
// stack to release, so a stack overflow ends the process by the kernel's
// default action for SIGSEGV.
#pragma once

namespace vesk::std::sys::pal::unix::stack_overflow {

// Start-up's step: page size, the main thread's guard range, the handlers.
void init();
// Cleanup's step: releases the main thread's alternate signal stack.
void cleanup();

}  // namespace vesk::std::sys::pal::unix::stack_overflow
