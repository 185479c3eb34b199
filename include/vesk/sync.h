// Locks and one-time initialisation, usable as statics without set-up
// (constinit):
//
//   constinit static vx::Mutex<long> counter(0);
//   *counter.lock().value() += 1;            the guard unlocks when it is destroyed
//   constinit static vx::OnceLock<int> cell;  cell.get_or_init([] { return 5; })
//   vx::LazyLock<Table> table([] { return build(); });
//
// vx::Mutex, vx::RwLock and vx::Condvar poison: a guard dropped while its
// thread panics marks the lock, and later lock() calls report it as an Err
// (a PoisonError that still holds the guard). The vx::nonpoison ones do not;
// their lock() gives the guard itself.
#pragma once

#include "vesk/detail/macros_off.h"

#include "std/src/sync/barrier.h"
#include "std/src/sync/lazy_lock.h"
#include "std/src/sync/nonpoison/condvar.h"
#include "std/src/sync/nonpoison/mutex.h"
#include "std/src/sync/nonpoison/rwlock.h"
#include "std/src/sync/nonpoison/would_block.h"
#include "std/src/sync/once.h"
#include "std/src/sync/once_lock.h"
#include "std/src/sync/poison/condvar.h"
#include "std/src/sync/poison/error.h"
#include "std/src/sync/poison/mutex.h"
#include "std/src/sync/poison/rwlock.h"
#include "std/src/sync/reentrant_lock.h"
#include "std/src/sync/wait_timeout.h"
#include "vesk/result.h"
#include "vesk/types.h"

#include "vesk/detail/macros_on.h"

namespace vx {

using vesk::std::sync::Barrier;
using vesk::std::sync::BarrierWaitResult;
using vesk::std::sync::LazyLock;
using vesk::std::sync::Once;
using vesk::std::sync::OnceLock;
using vesk::std::sync::OnceState;
using vesk::std::sync::ReentrantLock;
using vesk::std::sync::WaitTimeoutResult;
using vesk::std::sync::poison::Condvar;
using vesk::std::sync::poison::LockResult;
using vesk::std::sync::poison::Mutex;
using vesk::std::sync::poison::PoisonError;
using vesk::std::sync::poison::RwLock;
using vesk::std::sync::poison::TryLockError;
using vesk::std::sync::poison::TryLockResult;

namespace nonpoison {
using vesk::std::sync::nonpoison::Condvar;
using vesk::std::sync::nonpoison::Mutex;
using vesk::std::sync::nonpoison::RwLock;
using vesk::std::sync::nonpoison::TryLockResult;
using vesk::std::sync::nonpoison::WouldBlock;
}  // namespace nonpoison

}  // namespace vx
