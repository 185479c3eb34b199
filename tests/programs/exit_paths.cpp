// Ways of ending a program through the runtime, chosen by the first argument:
//   thread-exit-while-main-blocks  a second thread calls std::process::exit(7)
//                                  while main waits for ever
//   thread-exit-then-main-returns  a second thread calls std::process::exit(7);
//                                  main returns 0 while that exit is still running
//                                  the C library's exit handlers
//   exit-in-atexit                 main returns 0 and a C library exit handler
//                                  then calls std::process::exit(5)
//   exit-in-atexit-after-exit      the same after main called std::process::exit(0)
//   cleanup-twice                  main calls std::rt::cleanup() twice, prints
//                                  a line and returns 4
//   abort                          prints to standard output, then std::process::abort()
//   id                             prints std::process::id() and getpid()
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

#include "std/src/process/process.h"
#include "std/src/rt/rt.h"
#include "vesk/rt.h"

namespace {

std::atomic<bool> exit_handler_running{false};

void* exit_seven(void*) { vesk::std::process::exit(7); }

// Runs inside the second thread's exit: holds the exit open long enough for
// main to return and reach the exit guard.
void slow_exit_handler() {
  exit_handler_running.store(true);
  usleep(300 * 1000);
}

void reentrant_exit_handler() { vesk::std::process::exit(5); }

void start_thread(void* (*body)(void*)) {
  pthread_t t;
  if (pthread_create(&t, nullptr, body, nullptr) != 0) abort();
  pthread_detach(t);
}

int run(const char* mode) {
  if (strcmp(mode, "thread-exit-while-main-blocks") == 0) {
    start_thread(exit_seven);
    for (;;) pause();
  }
  if (strcmp(mode, "thread-exit-then-main-returns") == 0) {
    atexit(slow_exit_handler);
    start_thread(exit_seven);
    while (!exit_handler_running.load()) usleep(1000);
    return 0;
  }
  if (strcmp(mode, "exit-in-atexit") == 0) {
    atexit(reentrant_exit_handler);
    return 0;
  }
  if (strcmp(mode, "exit-in-atexit-after-exit") == 0) {
    atexit(reentrant_exit_handler);
    vesk::std::process::exit(0);
  }
  if (strcmp(mode, "cleanup-twice") == 0) {
    vesk::std::rt::cleanup();
    vesk::std::rt::cleanup();
    printf("after cleanup\n");
    fflush(stdout);
    return 4;
  }
  if (strcmp(mode, "abort") == 0) {
    // C stdio keeps this buffered; abort must not flush it.
    printf("never flushed\n");
    vesk::std::process::abort();
  }
  if (strcmp(mode, "id") == 0) {
    printf("%u %d\n", vesk::std::process::id(), static_cast<int>(getpid()));
    return 0;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  return vesk::rt::start([&] { return run(mode); }, argc, argv);
}
