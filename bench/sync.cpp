// Locks and one-time initialisation in a process with threads: uncontended
// lock and unlock of each mutex type and of the reader-writer lock (with a
// second thread alive; bench_sync_one_thread has the same cases in a process
// that never created one), four threads incrementing one counter under a
// mutex, and access to a completed Once or a set OnceLock.
//
// Peers: glibc's pthread_mutex_t (default attributes, and the adaptive kind
// that spins before sleeping), pthread_rwlock_t and pthread_once.
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <tuple>

#include "harness.h"
#include "locks.h"
#include "std/src/sync/once.h"
#include "std/src/sync/once_lock.h"

namespace vesk_bench {
namespace {

using locks::PthreadAdaptiveMutex;
using locks::PthreadMutex;
using locks::SysMutex;

// A thread that lives as long as the process, started before the first
// uncontended run: those runs measure the locks in a process with threads.
void with_a_live_thread(benchmark::State&) {
  static bool started = [] {
    std::thread([] {
      for (;;) pause();
    }).detach();
    return true;
  }();
  (void)started;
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
  locks::register_uncontended("", with_a_live_thread);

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
