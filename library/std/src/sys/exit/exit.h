// Process exit through the exit guard, which lets only one thread run the C
// library's exit.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"

namespace vesk::std::sys::exit {

// The exit guard: returns only in the first thread that reaches it, the first
// time. Every other thread sleeps until the process is gone; the same thread
// coming back is the non-unwinding panic "std::process::exit called re-entrantly".
VESK_EXPORT void unique_thread_exit();
// unique_thread_exit, then the C library's exit(code).
[[noreturn]] VESK_EXPORT void exit(i32 code);

}  // namespace vesk::std::sys::exit
