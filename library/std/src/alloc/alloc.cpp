/*
 * Handles allocation failure and forwards the allocator entry points. A failure reaches vesk_oom
 * through __vesk_alloc_error_handler, which runs the installed hook or the default report and then
 * aborts. HOOK and REPORTED are shared by all threads, hence atomic.
 */
#include "std/src/alloc/alloc.h"

#include "alloc/src/alloc/alloc.h"
#include "core/src/panicking/panicking.h"
#include "std/src/panic/backtrace_style.h"
#include "std/src/process/process.h"
#include "std/src/sys/backtrace/markers.h"
#include "std/src/sys/stdio/unix/stderr.h"
#include "vesk/fmt/format_args.h"

namespace vesk::std::alloc {

// Constant initialization makes the null default valid even if an allocation fails while other
// static objects are still being constructed.
constinit core::sync::atomic::Atomic<AllocErrorHook> HOOK{nullptr};

namespace {
// An allocation failure was already reported.
constinit core::sync::atomic::Atomic<bool> REPORTED{false};
}  // namespace

void set_alloc_error_hook(AllocErrorHook hook) { HOOK.store(hook, ::std::memory_order_release); }

void default_alloc_error_hook(Layout layout) {
  sys::stdio::unix::Stderr err;
  // The exchange lets exactly one caller see false, even when threads fail together. Relaxed order
  // is enough because the flag publishes no other data.
  if (REPORTED.exchange(true, ::std::memory_order_relaxed)) {
    (void)err.write_fmt(
        vesk::fmt::format_args<
            "memory allocation of {} bytes failed\nskipping backtrace printing to avoid potential "
            "recursion\n">(layout.size));
    return;
  }
  (void)err.write_fmt(vesk::fmt::format_args<"memory allocation of {} bytes failed\n">(layout.size));
  // Backtraces cannot be captured yet: the short and full styles print none.
  if (panic::get_backtrace_style() == panic::BacktraceStyle::Off)
    (void)err.write_fmt(vesk::fmt::format_args<
                        "note: run with `VESK_BACKTRACE=1` environment variable to display a backtrace\n">());
}

void vesk_oom(Layout layout) {
  sys::backtrace::__vesk_end_short_backtrace([&] {
    // Loaded once, so the pointer tested is the one called even if another thread replaces the
    // hook in between. Acquire pairs with the release store in set_alloc_error_hook.
    AllocErrorHook hook = HOOK.load(::std::memory_order_acquire);
    if (hook == nullptr)
      default_alloc_error_hook(layout);
    else
      hook(layout);
  });
  // Reached when a hook returns, so a hook cannot resume the failed allocation.
  process::abort();
}

}  // namespace vesk::std::alloc

namespace __veskc {

u8* __vesk_alloc(usize size, usize align) { return __rdl_alloc(size, align); }
void __vesk_dealloc(u8* ptr, usize size, usize align) { __rdl_dealloc(ptr, size, align); }
u8* __vesk_realloc(u8* ptr, usize old_size, usize align, usize new_size) {
  return __rdl_realloc(ptr, old_size, align, new_size);
}
u8* __vesk_alloc_zeroed(usize size, usize align) { return __rdl_alloc_zeroed(size, align); }
void __vesk_alloc_error_handler(usize size, usize align) {
  vesk::std::alloc::vesk_oom(vesk::core::alloc::Layout{size, align});
}
void __vesk_no_alloc_shim_is_unstable_v2() {}

// This handler consults neither HOOK nor REPORTED; it panics without unwinding, and its message
// leaves out the alignment.
void __rdl_alloc_error_handler(usize size, usize) {
  vesk::core::panicking::panic_nounwind_fmt(
      vesk::fmt::format_args<"memory allocation of {} bytes failed">(size), false);
}

}  // namespace __veskc
