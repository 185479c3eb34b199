/*
 * Decides the backtrace style on first use and keeps it in one atomic byte shared by all threads.
 * Relaxed ordering is enough, since no other data is published through that byte.
 */
#include "std/src/panic/backtrace_style.h"

#include "core/src/sync/atomic.h"

#include "std/src/sys/env/unix/getenv.h"

namespace vesk::std::panic {

namespace {
// 0: not yet decided; otherwise the style + 1.
constinit core::sync::atomic::Atomic<u8> SHOULD_CAPTURE{0};

BacktraceStyle from_env() {
  const char* v = sys::env::unix::getenv_raw("VESK_BACKTRACE");
  if (v == nullptr) return BacktraceStyle::Off;
  if (__builtin_strcmp(v, "full") == 0) return BacktraceStyle::Full;
  if (__builtin_strcmp(v, "0") == 0) return BacktraceStyle::Off;
  return BacktraceStyle::Short;
}
}  // namespace

BacktraceStyle get_backtrace_style() {
  u8 cached = SHOULD_CAPTURE.load(::std::memory_order_relaxed);
  // The offset of one keeps 0 free for "undecided": Short is stored as 1, Full as 2, Off as 3.
  if (cached >= 1 && cached <= 3) return static_cast<BacktraceStyle>(cached - 1);
  u8 fresh = static_cast<u8>(static_cast<u8>(from_env()) + 1);
  u8 expected = 0;
  // If another thread stored a style first, the exchange fails and puts that value in `expected`,
  // so both threads return the same style.
  if (SHOULD_CAPTURE.compare_exchange_strong(expected, fresh, ::std::memory_order_relaxed))
    return static_cast<BacktraceStyle>(fresh - 1);
  return static_cast<BacktraceStyle>(expected - 1);
}

void set_backtrace_style(BacktraceStyle style) {
  SHOULD_CAPTURE.store(static_cast<u8>(static_cast<u8>(style) + 1), ::std::memory_order_relaxed);
}

}  // namespace vesk::std::panic
