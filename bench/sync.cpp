// Locks and one-time initialisation: uncontended lock and unlock of each
// mutex type and of the reader-writer lock, four threads incrementing one
// counter under a mutex, and access to a completed Once or a set OnceLock.
//
// Peers: glibc's pthread_mutex_t (default attributes, and the adaptive kind
// that spins before sleeping), pthread_rwlock_t and pthread_once.
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <tuple>

#include "harness.h"
#include "std/src/sync/nonpoison/mutex.h"
#include "std/src/sync/once.h"
#include "std/src/sync/once_lock.h"
#include "std/src/sync/poison/mutex.h"
#include "std/src/sys/sync/mutex/futex.h"
#include "std/src/sys/sync/rwlock/futex.h"

namespace vesk_bench {
namespace {

// The pointer, with its value hidden from the optimiser. (Not
// benchmark::DoNotOptimize: GCC 12 for i386 takes the memory alternative of
// its "+m,r" operand on a pointer variable without storing the pointer there,
// so the loop then works on a stale stack slot.)
template <class T>
T* opaque(T* p) {
  asm volatile("" : "+r"(p));
  return p;
}

// The locks behind one interface, so that every loop below runs the same
// code around them.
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
void poison_mutex(benchmark::State& state) {
  auto owner = std::make_unique<vesk::std::sync::Mutex<int>>(0);
  auto* mutex = opaque(owner.get());
  for (auto _ : state) {
    auto result = mutex->lock();
    if (result.is_err()) std::abort();
    benchmark::DoNotOptimize(&*result.value());
  }
}

void nonpoison_mutex(benchmark::State& state) {
  auto owner = std::make_unique<vesk::std::sync::nonpoison::Mutex<int>>(0);
  auto* mutex = opaque(owner.get());
  for (auto _ : state) {
    auto guard = mutex->lock();
    benchmark::DoNotOptimize(&*guard);
  }
}

void pthread_mutex_with_data(benchmark::State& state) {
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

constexpr unsigned kThreads = 4;
constexpr unsigned kIncrements = 200000;

// kThreads threads each add kIncrements to one plain counter under the lock.
// The threads are started outside the timed span and wait, spinning, for a
// common start signal; an iteration's time runs from that signal to the last
// thread's final unlock, so thread creation and joining are not counted.
// The table divides it by the number of increments.
template <class L>
void contended(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  struct alignas(64) Shared {
    L lock;
    unsigned counter = 0;
  };
  auto shared = std::make_unique<Shared>();
  for (auto _ : state) {
    shared->counter = 0;
    std::atomic<unsigned> ready{0};
    std::atomic<bool> go{false};
    Clock::time_point finished[kThreads];
    std::thread threads[kThreads];
    for (unsigned t = 0; t < kThreads; ++t) {
      threads[t] = std::thread([&, t] {
        ready.fetch_add(1, std::memory_order_relaxed);
        while (!go.load(std::memory_order_acquire)) __builtin_ia32_pause();
        for (unsigned i = 0; i < kIncrements; ++i) {
          shared->lock.lock();
          ++shared->counter;
          shared->lock.unlock();
        }
        finished[t] = Clock::now();
      });
    }
    while (ready.load(std::memory_order_relaxed) != kThreads) __builtin_ia32_pause();
    Clock::time_point start = Clock::now();
    go.store(true, std::memory_order_release);
    for (std::thread& thread : threads) thread.join();
    Clock::time_point end = start;
    for (Clock::time_point f : finished) end = f > end ? f : end;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (shared->counter != kThreads * kIncrements) {
      std::fprintf(stderr, "contended: the counter is %u after %u increments; the lock let two threads in\n",
                   shared->counter, kThreads * kIncrements);
      std::abort();
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kThreads * kIncrements);
}

// Process-wide, as one-time cells are used.
constinit vesk::std::sync::Once once;
int once_runs = 0;
constinit vesk::std::sync::OnceLock<int> once_lock;
int once_lock_runs = 0;
pthread_once_t pthread_once_control = PTHREAD_ONCE_INIT;
int pthread_once_runs = 0;

void pthread_once_routine() { ++pthread_once_runs; }

void once_completed(benchmark::State& state) {
  once.call_once([] { ++once_runs; });
  for (auto _ : state) once.call_once([] { ++once_runs; });
  if (once_runs != 1) std::abort();
}

void once_lock_get_or_init(benchmark::State& state) {
  (void)once_lock.get_or_init([] { return ++once_lock_runs; });
  for (auto _ : state) {
    const int& value = once_lock.get_or_init([] { return ++once_lock_runs; });
    benchmark::DoNotOptimize(value);
  }
  if (once_lock_runs != 1) std::abort();
}

void pthread_once_completed(benchmark::State& state) {
  pthread_once(&pthread_once_control, pthread_once_routine);
  for (auto _ : state) pthread_once(&pthread_once_control, pthread_once_routine);
  if (pthread_once_runs != 1) std::abort();
}

void add(const char* case_name, const char* impl, bool ours, void (*run)(benchmark::State&)) {
  detail::register_run(case_name, impl, ours, run);
}

}  // namespace

void register_cases() {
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

  // Per increment; the figure includes the handing over of the lock.
  using Run = void (*)(benchmark::State&);
  const std::tuple<const char*, bool, Run> contenders[] = {
      {"vesk", true, contended<SysMutex>},
      {"pthread", false, contended<PthreadMutex>},
      {"pthread_adaptive", false, contended<PthreadAdaptiveMutex>},
  };
  for (auto [impl, ours, run] : contenders)
    detail::register_run("mutex_contended_4_threads", impl, ours, run, kThreads * kIncrements)
        ->UseManualTime();

  add("once_completed", "vesk", true, once_completed);
  add("once_completed", "pthread", false, pthread_once_completed);
  add("once_lock_set", "vesk", true, once_lock_get_or_init);
  add("once_lock_set", "pthread", false, pthread_once_completed);
}

}  // namespace vesk_bench
