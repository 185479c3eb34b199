// The program's entry and its one-time cleanup.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"
#include "core/src/ptr/vtable.h"
#include "std/src/panic/payload.h"

namespace vesk::std::rt {

// The program's main function as compiled code passes it: a shareable callable
// that takes nothing and returns the exit code. After the table header the
// only operation is call.
struct MainVTable {
  core::ptr::VTableHeader header;
  i32 (*call)(const void* self);
};
using DynMain = core::ptr::Dyn<MainVTable>;

static_assert(sizeof(MainVTable) == 16 && __builtin_offsetof(MainVTable, call) == 12);

// Prepares the process, runs main behind panic barriers, cleans up and returns
// the exit code (main's result, or 101 when main panicked). Called once, by the
// process-level main on the initial thread. `sigpipe` is the SIGPIPE policy:
// 0 default (ignore), 1 inherit, 2 ignore, 3 default action.
VESK_EXPORT isize lang_start_internal(DynMain main, isize argc, const u8* const* argv, u8 sigpipe);

// Runs the runtime cleanup at most once per process: standard output is flushed
// and made unbuffered, the main thread's alternate signal stack released. A
// concurrent second caller waits for the first.
VESK_EXPORT void cleanup();

// A panic escaped start-up, cleanup or the exit guard: the payload is leaked
// and the process ends with "initialization or cleanup bug".
[[noreturn]] VESK_EXPORT void handle_rt_panic(panic::Payload payload);

}  // namespace vesk::std::rt
