// The uncontended lock cases of bench_sync in a process that has never
// created a thread, where glibc's mutex, and the library's, take and release
// the lock without locked instructions. Every run checks that the process
// still has one thread.
#include <sys/single_threaded.h>

#include "harness.h"
#include "locks.h"

namespace vesk_bench {
namespace {

void with_one_thread(benchmark::State& state) {
  if (!__libc_single_threaded) state.SkipWithError("the process has created a thread");
}

}  // namespace

void register_cases() { locks::register_uncontended("_one_thread", with_one_thread); }

}  // namespace vesk_bench
