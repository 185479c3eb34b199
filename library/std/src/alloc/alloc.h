// The allocation-failure path: a replaceable hook, the default report, then
// abort. Allocation failure never panics and never unwinds.
#pragma once

#include "core/src/sync/atomic.h"

#include "core/src/alloc/layout.h"
#include "core/src/export.h"

namespace vesk::std::alloc {

using core::alloc::Layout;
using AllocErrorHook = void (*)(Layout layout);

// The current hook; null means default_alloc_error_hook.
VESK_EXPORT extern core::sync::atomic::Atomic<AllocErrorHook> HOOK;

// Replaces the hook. There is no way to read it back.
VESK_EXPORT void set_alloc_error_hook(AllocErrorHook hook);

// The default report on standard error: "memory allocation of {size} bytes
// failed", then a backtrace or the note that suggests one. A second failure
// reports that it skips the backtrace.
VESK_EXPORT void default_alloc_error_hook(Layout layout);

// Runs the hook (or the default report), then aborts.
[[noreturn]] VESK_EXPORT void vesk_oom(Layout layout);

}  // namespace vesk::std::alloc
