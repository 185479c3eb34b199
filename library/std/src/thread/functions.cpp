#include "std/src/thread/functions.h"

#include "std/src/rt/fatal.h"
#include "std/src/thread/current/current.h"

namespace vesk::std::thread::functions {

namespace {

// Armed while the handle is taken and the thread parked: a panic there would
// leave a park half done, which cannot be recovered.
class ParkGuard {
 public:
  ParkGuard() = default;
  ParkGuard(const ParkGuard&) = delete;
  ~ParkGuard() {
    if (armed_) rt::rtabort<rt::fatal::IRRECOVERABLE_SYNC_ERROR>();
  }
  void disarm() { armed_ = false; }

 private:
  bool armed_ = true;
};

}  // namespace

void park() {
  ParkGuard guard;
  current::current().park();
  guard.disarm();
}

void park_timeout(core::time::Duration timeout) {
  ParkGuard guard;
  current::current().park_timeout(timeout);
  guard.disarm();
}

void park_timeout_ms(u32 ms) { park_timeout(core::time::Duration::new_(ms / 1000, (ms % 1000) * 1000000)); }

}  // namespace vesk::std::thread::functions
