// The futex condition variable: a wrapping notification counter. A waiter
// sleeps on the value it read before unlocking the mutex, so a notification
// between the unlock and the sleep is never lost.
#pragma once

#include "core/src/export.h"
#include "core/src/option/option.h"
#include "core/src/time/duration.h"
#include "std/src/sys/pal/unix/futex.h"
#include "std/src/sys/sync/mutex/futex.h"

namespace vesk::std::sys::sync::condvar::futex {

using pal::unix::futex::Futex;

class Condvar {
 public:
  constexpr Condvar() = default;
  Condvar(const Condvar&) = delete;
  Condvar& operator=(const Condvar&) = delete;

  VESK_EXPORT void notify_one();
  VESK_EXPORT void notify_all();

  // Both expect `mutex` locked by the caller and return with it locked again.
  void wait(Mutex& mutex) { (void)wait_optional_timeout(mutex, core::option::None); }
  // False only when the timeout passed; wake-ups, spurious or not, give true.
  bool wait_timeout(Mutex& mutex, core::time::Duration timeout) {
    return wait_optional_timeout(mutex, core::option::Some(timeout));
  }

  const Futex& word() const { return futex_; }

 private:
  VESK_EXPORT bool wait_optional_timeout(Mutex& mutex, core::option::Option<core::time::Duration> timeout);

  Futex futex_{0};
};

static_assert(sizeof(Condvar) == 4);

}  // namespace vesk::std::sys::sync::condvar::futex

namespace vesk::std::sys::sync {
using Condvar = condvar::futex::Condvar;
}  // namespace vesk::std::sys::sync
