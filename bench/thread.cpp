// The current thread's identity: its id and its handle after first use,
// against what a program would read otherwise (a plain thread_local, the
// C library's thread handle, the kernel's thread id).
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

#include "harness.h"
#include "std/src/thread/current/current.h"

namespace vesk_bench {
namespace {

thread_local std::uint64_t plain_tls_id = 12345;

template <class F>
void loop(const std::string& case_name, const std::string& impl, bool ours, F body) {
  detail::register_run(case_name, impl, ours, [body](benchmark::State& state) {
    F local = body;
    for (auto _ : state) {
      auto v = local();
      benchmark::DoNotOptimize(v);
    }
  });
}

}  // namespace

void register_cases() {
  (void)vesk::std::thread::current::thread_id_of_current();
  loop("current_thread_id", "vesk thread_id_of_current", true,
       [] { return vesk::std::thread::current::thread_id_of_current().value; });
  loop("current_thread_id", "plain thread_local read", false, [] { return plain_tls_id; });
  loop("current_thread_id", "pthread_self", false, [] { return pthread_self(); });
  loop("current_thread_id", "gettid", false, [] { return static_cast<long>(syscall(SYS_gettid)); });

  // A handle: one load, one compare, one atomic increment, and the drop's
  // atomic decrement.
  (void)vesk::std::thread::current::current();
  loop("current_handle", "vesk current() + drop", true,
       [] { return vesk::std::thread::current::current().id().value; });
  loop("current_handle", "plain thread_local read", false, [] { return plain_tls_id; });
  loop("current_handle", "pthread_self", false, [] { return pthread_self(); });
}

}  // namespace vesk_bench
