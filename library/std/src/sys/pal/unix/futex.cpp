#include "std/src/sys/pal/unix/futex.h"

#include <errno.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "std/src/sys/pal/unix/time.h"

namespace vesk::std::sys::pal::unix::futex {

namespace {

constexpr long SYS_FUTEX = 240;
constexpr int FUTEX_WAIT_BITSET_PRIVATE = 0x89;
constexpr int FUTEX_WAKE_PRIVATE = 0x81;
constexpr u32 FUTEX_BITSET_MATCH_ANY = 0xFFFFFFFF;

// The kernel's time value on this target: both fields signed 32-bit.
struct KernelTimespec {
  i32 tv_sec;
  i32 tv_nsec;
};

}  // namespace

bool futex_wait(const Futex* futex, u32 expected, core::option::Option<core::time::Duration> timeout) {
  // An absolute deadline on the monotonic clock, so that a wait interrupted by
  // a signal resumes with the time that is left.
  KernelTimespec deadline{};
  bool has_deadline = false;
  if (timeout.is_some()) {
    auto end = time::Timespec::now(CLOCK_MONOTONIC).checked_add_duration(timeout.value());
    if (end.is_some() && end.value().tv_sec >= INT32_MIN && end.value().tv_sec <= INT32_MAX) {
      deadline = KernelTimespec{static_cast<i32>(end.value().tv_sec), static_cast<i32>(end.value().tv_nsec)};
      has_deadline = true;
    }
  }

  while (futex->load(::std::memory_order_relaxed) == expected) {
    long r = ::syscall(SYS_FUTEX, futex, FUTEX_WAIT_BITSET_PRIVATE, expected,
                       has_deadline ? &deadline : nullptr, nullptr, FUTEX_BITSET_MATCH_ANY);
    if (r >= 0) return true;
    int e = errno;
    if (e == EINTR) continue;
    // Anything else (EAGAIN: the word changed before the kernel looked) is a
    // wake-up.
    return e != ETIMEDOUT;
  }
  return true;
}

bool futex_wake(const Futex* futex) { return ::syscall(SYS_FUTEX, futex, FUTEX_WAKE_PRIVATE, 1) > 0; }

void futex_wake_all(const Futex* futex) { ::syscall(SYS_FUTEX, futex, FUTEX_WAKE_PRIVATE, INT32_MAX); }

}  // namespace vesk::std::sys::pal::unix::futex
