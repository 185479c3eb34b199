// The locks of bench_sync and bench_sync_one_thread behind one interface,
// and the loops that lock and unlock them without contention: the library's
// futex mutex and reader-writer lock, its public mutex types, and glibc's
// pthread_mutex_t and pthread_rwlock_t.
//
// Whether the process has ever created a thread matters: glibc's mutex
// takes its lock with plain stores while __libc_single_threaded is set, and
// so does the library's. bench_sync_one_thread measures that state (it never
// creates a thread); bench_sync keeps a thread alive for all its runs.
#pragma once

#include <pthread.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "harness.h"
#include "std/src/sync/nonpoison/mutex.h"
#include "std/src/sync/poison/mutex.h"
#include "std/src/sys/sync/mutex/futex.h"
#include "std/src/sys/sync/rwlock/futex.h"

namespace vesk_bench::locks {

// The pointer, with its value hidden from the optimiser. (Not
// benchmark::DoNotOptimize: GCC 12 for i386 takes the memory alternative of
// its "+m,r" operand on a pointer variable without storing the pointer there,
// so the loop then works on a stale stack slot.)
template <class T>
T* opaque(T* p) {
  asm volatile("" : "+r"(p));
  return p;
}

struct SysMutex {
  vesk::std::sys::sync::Mutex m;
  void lock() { m.lock(); }
  void unlock() { m.unlock(); }
};

struct PthreadMutex {
  pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
  void lock() { pthread_mutex_lock(&m); }
  void unlock() { pthread_mutex_unlock(&m); }
};

struct PthreadAdaptiveMutex {
  pthread_mutex_t m;
  PthreadAdaptiveMutex() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&m, &attr);
    pthread_mutexattr_destroy(&attr);
  }
  ~PthreadAdaptiveMutex() { pthread_mutex_destroy(&m); }
  void lock() { pthread_mutex_lock(&m); }
  void unlock() { pthread_mutex_unlock(&m); }
};

struct SysRwLockRead {
  vesk::std::sys::sync::RwLock l;
  void lock() { l.read(); }
  void unlock() { l.read_unlock(); }
};

struct SysRwLockWrite {
  vesk::std::sys::sync::RwLock l;
  void lock() { l.write(); }
  void unlock() { l.write_unlock(); }
};

struct PthreadRwLockRead {
  pthread_rwlock_t l = PTHREAD_RWLOCK_INITIALIZER;
  void lock() { pthread_rwlock_rdlock(&l); }
  void unlock() { pthread_rwlock_unlock(&l); }
};

struct PthreadRwLockWrite {
  pthread_rwlock_t l = PTHREAD_RWLOCK_INITIALIZER;
  void lock() { pthread_rwlock_wrlock(&l); }
  void unlock() { pthread_rwlock_unlock(&l); }
};

// One lock and one unlock per iteration, with nothing in between. The lock
// lives on the heap at an address hidden from the optimiser, and the barrier
// keeps the two calls from being merged across iterations.
template <class L>
void uncontended(benchmark::State& state) {
  auto owner = std::make_unique<L>();
  L* lock = opaque(owner.get());
  for (auto _ : state) {
    lock->lock();
    benchmark::ClobberMemory();
    lock->unlock();
  }
}

// The public mutexes as their users write them: lock, check, touch the data
// through the guard, drop the guard.
inline void poison_mutex(benchmark::State& state) {
  auto owner = std::make_unique<vesk::std::sync::Mutex<int>>(0);
  auto* mutex = opaque(owner.get());
  for (auto _ : state) {
    auto result = mutex->lock();
    if (result.is_err()) std::abort();
    benchmark::DoNotOptimize(&*result.value());
  }
}

inline void nonpoison_mutex(benchmark::State& state) {
  auto owner = std::make_unique<vesk::std::sync::nonpoison::Mutex<int>>(0);
  auto* mutex = opaque(owner.get());
  for (auto _ : state) {
    auto guard = mutex->lock();
    benchmark::DoNotOptimize(&*guard);
  }
}

inline void pthread_mutex_with_data(benchmark::State& state) {
  struct Locked {
    pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
    int data = 0;
  };
  auto owner = std::make_unique<Locked>();
  Locked* locked = opaque(owner.get());
  for (auto _ : state) {
    if (pthread_mutex_lock(&locked->m) != 0) std::abort();
    benchmark::DoNotOptimize(&locked->data);
    pthread_mutex_unlock(&locked->m);
  }
}

// Registers the uncontended cases, each name followed by `suffix`; `check`
// runs before each timed loop.
inline void register_uncontended(const std::string& suffix, void (*check)(benchmark::State&)) {
  using Run = void (*)(benchmark::State&);
  auto add = [&](const char* case_name, const char* impl, bool ours, Run run) {
    detail::register_run(case_name + suffix, impl, ours, [run, check](benchmark::State& state) {
      check(state);
      if (!state.error_occurred()) run(state);
    });
  };
  add("mutex_sys", "vesk", true, uncontended<SysMutex>);
  add("mutex_sys", "pthread", false, uncontended<PthreadMutex>);
  add("mutex_poison", "vesk", true, poison_mutex);
  add("mutex_poison", "pthread", false, pthread_mutex_with_data);
  add("mutex_nonpoison", "vesk", true, nonpoison_mutex);
  add("mutex_nonpoison", "pthread", false, pthread_mutex_with_data);
  add("rwlock_read", "vesk", true, uncontended<SysRwLockRead>);
  add("rwlock_read", "pthread", false, uncontended<PthreadRwLockRead>);
  add("rwlock_write", "vesk", true, uncontended<SysRwLockWrite>);
  add("rwlock_write", "pthread", false, uncontended<PthreadRwLockWrite>);
}

}  // namespace vesk_bench::locks
