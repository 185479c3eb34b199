// Counts the futex system calls the locks make, by replacing the C library's
// syscall() for the library: uncontended use makes none, an unlock of a
// contended mutex exactly one wake, and a waiting writer is woken on the
// writer counter. Every call must use the private wait-bitset and wake
// operations with the full bit mask. Some paths are also single-stepped: a
// mutex waiter up to its first sleep, counting the spin-wait hints it
// executes, and an uncontended lock and unlock, counting locked instructions
// while the process has one thread (none) and after it created one.
#include <errno.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/single_threaded.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "std/src/sync/once.h"
#include "std/src/sys/sync/condvar/futex.h"
#include "std/src/sys/sync/mutex/futex.h"
#include "std/src/sys/sync/rwlock/futex.h"
#include "vesk/rt.h"

namespace {

thread_local int waits = 0;
thread_local int wakes = 0;
thread_local const void* last_wake = nullptr;
std::atomic<int> all_waits{0};
std::atomic<int> malformed{0};

// The system call itself (i386: number in eax, arguments in ebx, ecx, edx,
// esi, edi and ebp), so that the replacement needs nothing from the C library;
// the sanitizer runtimes call syscall() before anything else is ready.
__attribute__((no_sanitize("address", "undefined"))) long raw_syscall(long number, const long* a) {
  long result;
  long a5 = a[5];  // a stack slot: every register is taken by the others
  asm volatile(
      "push %[a5]\n\t"
      "push %%ebp\n\t"
      "mov 4(%%esp), %%ebp\n\t"
      "int $0x80\n\t"
      "pop %%ebp\n\t"
      "add $4, %%esp"
      : "=a"(result)
      : "a"(number), "b"(a[0]), "c"(a[1]), "d"(a[2]), "S"(a[3]), "D"(a[4]), [a5] "m"(a5)
      : "memory");
  return result;
}

// Single-stepping: with the trap flag (bit 8 of EFLAGS) set, the processor
// raises SIGTRAP after every instruction of this thread; the handler looks at
// the instruction about to run and counts the spin-wait hints (pause: F3 90)
// and the locked instructions (a lock prefix, or xchg with a memory operand,
// which is locked without one). Only one thread is stepped at a time. When
// `stepping` is set, syscall() clears the flag again, so that the kernel call
// itself is not stepped.
thread_local bool stepping = false;
int stepped_pauses = 0;
int stepped_locked = 0;
int pauses_at_first_wait = -1;
long word_at_first_wait = -1;
long expected_at_first_wait = -1;

bool is_locked(const unsigned char* ip) {
  bool lock_prefix = false;
  for (;; ++ip) {
    unsigned char b = *ip;
    if (b == 0xF0)
      lock_prefix = true;
    else if (b != 0xF2 && b != 0xF3 && b != 0x26 && b != 0x2E && b != 0x36 && b != 0x3E && b != 0x64 &&
             b != 0x65 && b != 0x66 && b != 0x67)
      break;
  }
  return lock_prefix || ((ip[0] == 0x86 || ip[0] == 0x87) && (ip[1] >> 6) != 3);
}

void on_trap(int, siginfo_t*, void* context) {
  auto* ip =
      reinterpret_cast<const unsigned char*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_EIP]);
  if (ip[0] == 0xF3 && ip[1] == 0x90) ++stepped_pauses;
  if (is_locked(ip)) ++stepped_locked;
}

__attribute__((always_inline)) inline void set_trap_flag() {
  asm volatile("pushfl\n\torl $0x100, (%%esp)\n\tpopfl" ::: "memory", "cc");
}
__attribute__((always_inline)) inline void clear_trap_flag() {
  asm volatile("pushfl\n\tandl $~0x100, (%%esp)\n\tpopfl" ::: "memory", "cc");
}

}  // namespace

extern "C" __attribute__((no_sanitize("address", "undefined"))) long syscall(long number, ...) {
  if (stepping) {
    clear_trap_flag();
    stepping = false;
    pauses_at_first_wait = stepped_pauses;
  }
  va_list ap;
  va_start(ap, number);
  long a[6];
  for (long& x : a) x = va_arg(ap, long);
  va_end(ap);
  if (number == 240) {
    int op = static_cast<int>(a[1]);
    if (op == 0x89) {
      if (pauses_at_first_wait >= 0 && word_at_first_wait < 0) {
        word_at_first_wait = *reinterpret_cast<const unsigned*>(a[0]);
        expected_at_first_wait = a[2];
      }
      ++waits;
      ++all_waits;
      if (static_cast<unsigned long>(a[5]) != 0xFFFFFFFFul || a[4] != 0) ++malformed;
    } else if (op == 0x81) {
      ++wakes;
      last_wake = reinterpret_cast<const void*>(a[0]);
      if (a[2] != 1 && a[2] != 0x7FFFFFFF) ++malformed;
    } else {
      ++malformed;
    }
  }
  long result = raw_syscall(number, a);
  if (result < 0 && result > -4096) {
    errno = static_cast<int>(-result);
    return -1;
  }
  return result;
}

namespace {

void wait_for(auto condition) {
  while (!condition()) std::this_thread::yield();
}

// Polls for up to five seconds; false if the condition never held.
bool soon(auto condition) {
  for (int i = 0; i < 5000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return condition();
}

using vesk::std::sys::sync::Mutex;

// One uncontended lock and unlock, single-stepped: the locked instructions
// and futex calls they make, and the word while locked.
void step_lock_unlock(const char* label) {
  Mutex m;
  stepped_locked = 0;
  int calls = waits + wakes;
  set_trap_flag();
  m.lock();
  unsigned locked_word = m.word().load(std::memory_order_relaxed);
  m.unlock();
  clear_trap_flag();
  printf("%s: single-threaded=%d locked instructions=%d futex calls=%d word while locked=%u, then %u\n",
         label, __libc_single_threaded, stepped_locked, waits + wakes - calls, locked_word, m.word().load());
}

int run() {
  using vesk::std::sys::sync::RwLock;

  struct sigaction trap = {};
  trap.sa_sigaction = on_trap;
  trap.sa_flags = SA_SIGINFO;
  sigaction(SIGTRAP, &trap, nullptr);

  // Before any thread exists.
  step_lock_unlock("one thread");

  {
    // Taken while the process has one thread, wanted by a thread created
    // meanwhile: the unlock sees the thread and wakes it.
    Mutex m;
    m.lock();
    std::atomic<bool> got{false};
    std::thread waiter([&] {
      m.lock();
      got = true;
      m.unlock();
    });
    bool slept = soon([&] { return all_waits.load() > 0 && m.word().load() == 2; });
    wakes = 0;
    m.unlock();
    bool woke = soon([&] { return got.load(); });
    printf(
        "locked with one thread, contended after a spawn: waiter slept=%d, unlock wakes=%d, waiter got "
        "it=%d\n",
        slept, wakes, woke);
    if (!woke) {
      fflush(stdout);
      _exit(1);  // the waiter sleeps for ever
    }
    waiter.join();
  }

  {
    Mutex m;
    RwLock l;
    vesk::std::sync::Once once;
    waits = 0;
    wakes = 0;
    for (int i = 0; i < 1000; ++i) {
      m.lock();
      m.unlock();
      l.read();
      l.read_unlock();
      l.write();
      l.write_unlock();
      once.call_once([] {});
    }
    printf("uncontended: waits=%d wakes=%d\n", waits, wakes);
  }

  {
    Mutex m;
    m.lock();
    int before = all_waits.load();
    std::thread blocked([&] {
      m.lock();
      m.unlock();
    });
    wait_for([&] { return all_waits.load() > before; });
    wakes = 0;
    m.unlock();
    int unlock_wakes = wakes;
    blocked.join();
    printf("contended unlock: wakes=%d\n", unlock_wakes);
  }

  {
    // The holder keeps the lock while the waiter spins: the waiter executes
    // the spin-wait hint a bounded number of times, then marks the word
    // contended and sleeps on it.
    Mutex m;
    m.lock();
    int before = all_waits.load();
    std::thread waiter([&] {
      stepping = true;
      set_trap_flag();
      m.lock();
      m.unlock();
    });
    wait_for([&] { return all_waits.load() > before; });
    m.unlock();
    waiter.join();
    printf("spin before the first sleep: pauses=%d, then waits for %ld on a word of %ld\n",
           pauses_at_first_wait, expected_at_first_wait, word_at_first_wait);
  }

  {
    RwLock l;
    l.read();
    l.read();
    int before = all_waits.load();
    std::thread writer([&] {
      l.write();
      l.write_unlock();
    });
    wait_for([&] { return all_waits.load() > before; });
    wakes = 0;
    l.read_unlock();
    int first = wakes;
    l.read_unlock();
    bool on_counter = last_wake == &l.writer_notify_word();
    printf("rwlock readers leave: wakes=%d,%d on_writer_counter=%d\n", first, wakes - first,
           on_counter ? 1 : 0);
    writer.join();
  }

  {
    vesk::std::sys::sync::Condvar cv;
    wakes = 0;
    cv.notify_one();
    cv.notify_all();
    printf("condvar notify: wakes=%d\n", wakes);
  }

  step_lock_unlock("with threads");

  printf("malformed=%d\n", malformed.load());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return vesk::rt::start([] { return run(); }, argc, argv);
}
