// Armed around a thread-local's destructor: a panic unwinding out of it
// cannot be handled (the thread is already ending), so the process aborts
// with "thread local panicked on drop".
#pragma once

#include "std/src/rt/fatal.h"

namespace vesk::std::sys::thread_local_::abort_on_dtor_unwind {

class DtorUnwindGuard {
 public:
  DtorUnwindGuard() = default;
  DtorUnwindGuard(const DtorUnwindGuard&) = delete;
  // Reached armed only while a panic passes.
  ~DtorUnwindGuard() {
    if (armed_) rt::rtabort<rt::fatal::THREAD_LOCAL_PANICKED_ON_DROP>();
  }
  void disarm() { armed_ = false; }

 private:
  bool armed_ = true;
};

// Runs `f` under the guard.
template <class F>
void abort_on_dtor_unwind(F&& f) {
  DtorUnwindGuard guard;
  f();
  guard.disarm();
}

}  // namespace vesk::std::sys::thread_local_::abort_on_dtor_unwind
