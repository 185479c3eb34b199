// Loads and unloads the runtime library with dlopen, as a host program that
// uses it as a plug-in does, while a second thread that took its handle
// through the library stays alive, then lets that thread exit. The program
// does not link the library, so each dlclose is the last reference.
//
//   prog_dlopen_cycles N   N load/unload cycles; prints "cycles=N, thread exited"
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include <atomic>
#include <thread>

namespace {

// std::thread::functions::park_timeout_ms(u32): takes the calling thread's
// handle, which arms the library's exit clean-up for that thread.
constexpr const char* kPark = "_ZN4vesk3std6thread9functions15park_timeout_msEj";
using ParkFn = void (*)(unsigned);

void* load() {
  void* lib = dlopen(VESK_STD_PATH, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    exit(2);
  }
  return lib;
}

ParkFn park_of(void* lib) {
  auto park = reinterpret_cast<ParkFn>(dlsym(lib, kPark));
  if (park == nullptr) {
    fprintf(stderr, "dlsym: %s\n", dlerror());
    exit(2);
  }
  return park;
}

}  // namespace

int main(int argc, char** argv) {
  int cycles = argc > 1 ? atoi(argv[1]) : 1;
  std::atomic<int> step{0};  // 1: take a handle; 2: has one; 3: exit
  ParkFn first_park = nullptr;
  std::thread live([&] {
    while (step.load() != 1) std::this_thread::yield();
    first_park(0);
    step = 2;
    while (step.load() != 3) std::this_thread::yield();
  });
  for (int i = 0; i < cycles; ++i) {
    void* lib = load();
    ParkFn park = park_of(lib);
    if (i == 0) {
      first_park = park;
      step = 1;
      while (step.load() != 2) std::this_thread::yield();
    }
    park(0);  // the main thread takes a handle in every cycle
    if (dlclose(lib) != 0) {
      fprintf(stderr, "dlclose: %s\n", dlerror());
      return 2;
    }
  }
  // The live thread's exit clean-up runs now, after the last unload.
  step = 3;
  live.join();
  printf("cycles=%d, thread exited\n", cycles);
  return 0;
}
