// The current thread's identity in a real process started through the
// runtime: the main thread's id and name, a second thread's, the operating
// system's name, and the runtime aborts of the current-thread slot.
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <thread>

#include "std/src/thread/current/current.h"
#include "std/src/thread/thread.h"
#include "vesk/fmt/format.h"
#include "vesk/rt.h"

namespace {

namespace current = vesk::std::thread::current;
using vesk::std::thread::Thread;
using vesk::std::thread::ThreadId;

std::string name_or_none(vesk::core::option::Option<vesk::Str> name) {
  return name.is_some() ? std::string(name.value().data(), name.value().len()) : "<none>";
}

std::string debug_of(const Thread& t) {
  auto s = vesk::fmt::format<"{:?}">(t);
  return std::string(s.as_str().data(), s.len());
}

int report() {
  // Id, name and slot are read before the first current() call, so the third line shows whether
  // asking for the id and name alone moves the slot away from NONE.
  printf("main id=%llu\n", static_cast<unsigned long long>(current::thread_id_of_current().value));
  printf("main name before a handle=%s\n", name_or_none(current::current_name()).c_str());
  printf("handle made=%d\n", current::CURRENT != current::NONE);
  Thread me = current::current();
  printf("main handle=%s\n", debug_of(me).c_str());
  vesk::std::thread::thread::set_os_thread_name(me);
  // Linux thread names take at most 16 bytes with the terminator, so 32 suffice; the zero fill
  // leaves an empty string if the call writes nothing.
  char os_name[32] = {};
  pthread_getname_np(pthread_self(), os_name, sizeof os_name);
  printf("main os name=%s\n", os_name);
  // Joined at once, so the second thread's lines always come last.
  std::thread([] {
    printf("second name=%s\n", name_or_none(current::current_name()).c_str());
    Thread t = current::current();
    printf("second handle=%s\n", debug_of(t).c_str());
  }).join();
  return 0;
}

int run(const std::string& mode) {
  if (mode == "report") return report();
  if (mode == "reentrant") {
    current::CURRENT = current::BUSY;
    (void)current::current();
  } else if (mode == "install-twice") {
    (void)current::current();
    current::install_current(Thread::new_unnamed(ThreadId::new_()));
  } else if (mode == "install-other-id") {
    // A fresh thread, where only the id has been asked for; the handle then installed gets an id
    // of its own from new_().
    std::thread([] {
      (void)current::thread_id_of_current();
      current::install_current(Thread::new_unnamed(ThreadId::new_()));
    }).join();
  } else if (mode == "out-of-keys") {
    pthread_key_t key;
    // Keys are limited per process and none is deleted, so the thread started next calls current()
    // with no key left to create.
    while (pthread_key_create(&key, nullptr) == 0) {
    }
    std::thread([] { (void)current::current(); }).join();
  }
  // Reached when a mode's call returns instead of aborting, and for an unknown mode; report
  // returns 0 instead.
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "report";
  return vesk::rt::start([&] { return run(mode); }, argc, argv);
}
