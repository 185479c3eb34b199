/*
 * Defines posix_memalign and free for the test program, forwards them to the next definitions
 * found with dlsym, and records the calls one thread makes while a MallocSpy is alive.
 * Constructing a spy clears the shared state and arms it; destroying it disarms it. There is one
 * state, so spies must not overlap: an inner one would wipe the outer one's counts and leave it
 * disarmed.
 */
#include "malloc_spy.h"

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>

#include <algorithm>

// The interposed functions also run while AddressSanitizer starts up, before
// its shadow memory exists: they are not instrumented, touch only plain words
// through atomic builtins and never allocate.
#define VESK_TEST_UNINSTRUMENTED __attribute__((no_sanitize("address", "undefined")))

namespace vesk_test {
namespace {

using MemalignFn = int (*)(void**, std::size_t, std::size_t);
using FreeFn = void (*)(void*);

// Counts go on past this limit but details do not: after 70 frees free_count() gives 70, while
// times_freed searches the first 64.
constexpr int kMaxRecords = 64;

struct SpyState {
  bool armed;
  pthread_t owner;
  int memalign_count;
  MemalignCall memalign[kMaxRecords];
  int free_count;
  void* frees[kMaxRecords];
  int refuse;
};

// Constant initialization is required because the functions below can run before dynamic
// initializers do.
constinit SpyState state{};

// Resolved on first use. A free that arrives while dlsym itself runs is
// dropped: a leak during start-up only.
constinit MemalignFn real_memalign = nullptr;
constinit FreeFn real_free = nullptr;
constinit bool resolving_free = false;

VESK_TEST_UNINSTRUMENTED bool recording() {
  // The acquire load pairs with the release store in the constructor, so owner and the cleared
  // counters are visible once armed is. Calls from other threads are not recorded, which leaves
  // the plain counters to one writer.
  return __atomic_load_n(&state.armed, __ATOMIC_ACQUIRE) && pthread_equal(state.owner, pthread_self());
}

}  // namespace

MallocSpy::MallocSpy() {
  state.memalign_count = 0;
  state.free_count = 0;
  state.refuse = 0;
  state.owner = pthread_self();
  __atomic_store_n(&state.armed, true, __ATOMIC_RELEASE);
}

MallocSpy::~MallocSpy() { __atomic_store_n(&state.armed, false, __ATOMIC_RELEASE); }

std::size_t MallocSpy::memalign_count() const { return static_cast<std::size_t>(state.memalign_count); }

MemalignCall MallocSpy::memalign_call(std::size_t i) const {
  return i < kMaxRecords && i < memalign_count() ? state.memalign[i] : MemalignCall{0, 0};
}

std::size_t MallocSpy::free_count() const { return static_cast<std::size_t>(state.free_count); }

// Counts by address, so a block freed, handed out again at the same place and freed again counts
// twice.
std::size_t MallocSpy::times_freed(const void* p) const {
  std::size_t n = 0;
  for (int i = 0; i < std::min(state.free_count, kMaxRecords); ++i) n += state.frees[i] == p;
  return n;
}

// Refused calls are still recorded and counted. A new spy resets the number.
void MallocSpy::refuse_memalign(int n) { state.refuse = n; }

}  // namespace vesk_test

using vesk_test::state;

extern "C" VESK_TEST_UNINSTRUMENTED int posix_memalign(void** out, std::size_t align,
                                                       std::size_t size) noexcept {
  vesk_test::MemalignFn real = __atomic_load_n(&vesk_test::real_memalign, __ATOMIC_ACQUIRE);
  if (real == nullptr) {
    real = reinterpret_cast<vesk_test::MemalignFn>(dlsym(RTLD_NEXT, "posix_memalign"));
    __atomic_store_n(&vesk_test::real_memalign, real, __ATOMIC_RELEASE);
  }
  if (vesk_test::recording()) {
    if (state.memalign_count < vesk_test::kMaxRecords) state.memalign[state.memalign_count] = {align, size};
    ++state.memalign_count;
    if (state.refuse > 0) {
      --state.refuse;
      // posix_memalign reports failure through its return value, not through errno.
      return ENOMEM;
    }
  }
  return real(out, align, size);
}

extern "C" VESK_TEST_UNINSTRUMENTED void free(void* p) noexcept {
  vesk_test::FreeFn real = __atomic_load_n(&vesk_test::real_free, __ATOMIC_ACQUIRE);
  if (real == nullptr) {
    if (__atomic_exchange_n(&vesk_test::resolving_free, true, __ATOMIC_ACQ_REL)) return;
    real = reinterpret_cast<vesk_test::FreeFn>(dlsym(RTLD_NEXT, "free"));
    __atomic_store_n(&vesk_test::real_free, real, __ATOMIC_RELEASE);
  }
  // Freeing null is not counted.
  if (p != nullptr && vesk_test::recording()) {
    if (state.free_count < vesk_test::kMaxRecords) state.frees[state.free_count] = p;
    ++state.free_count;
  }
  real(p);
}
