/*
 * Forwards every wrapped allocation call to the real function and, while armed, notes its size and
 * result in one static table. Constructing an AllocationCalls empties the table and arms it for
 * the calling thread; calls from other threads pass straight through. malloc and realloc also run
 * a pending hook before they forward, which the entry points do not. The state is shared, so keep
 * one AllocationCalls alive at a time: a second would reset the first's records, and destroying
 * either stops recording.
 */
#include "unit/thread/allocation_calls.h"

#include <pthread.h>

// The wrappers also run before AddressSanitizer is ready: they are not
// instrumented and touch only plain words through atomic builtins.
#define VESK_TEST_UNINSTRUMENTED __attribute__((no_sanitize("address", "undefined")))

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_realloc(void* p, std::size_t size);
// The linker matches these names literally. Each j in them encodes an unsigned int parameter, so
// they must change if the entry points' signatures do.
unsigned char* __real__ZN7__veskc12__vesk_allocEjj(std::size_t size, std::size_t align);
unsigned char* __real__ZN7__veskc14__vesk_reallocEPhjjj(unsigned char* p, std::size_t old_size,
                                                        std::size_t align, std::size_t new_size);
unsigned char* __real__ZN7__veskc19__vesk_alloc_zeroedEjj(std::size_t size, std::size_t align);
}

namespace vesk_test {
namespace {

// A fixed array, because growing one would allocate and re-enter the wrappers.
constexpr int kMaxRecords = 64;

struct State {
  bool armed;
  pthread_t owner;
  int count;
  AllocationCall calls[kMaxRecords];
  void (*hook)();
};

constinit State state{};

// The acquire load pairs with the release store in the constructor, so a thread that sees armed
// also sees the owner set before it.
VESK_TEST_UNINSTRUMENTED bool recording() {
  return __atomic_load_n(&state.armed, __ATOMIC_ACQUIRE) && pthread_equal(state.owner, pthread_self());
}

// Calls beyond the table are counted but not stored: after 70 calls count is 70 and the first 64
// are kept.
VESK_TEST_UNINSTRUMENTED void record(AllocationCall::Kind kind, std::size_t size, void* result) {
  if (state.count < kMaxRecords) state.calls[state.count] = {kind, size, result};
  ++state.count;
}

VESK_TEST_UNINSTRUMENTED void run_hook() {
  void (*hook)() = state.hook;
  // Cleared before the call, since a hook that allocates comes back here and would otherwise run
  // itself without end.
  state.hook = nullptr;
  if (hook != nullptr) hook();
}

}  // namespace

AllocationCalls::AllocationCalls() {
  state.count = 0;
  state.hook = nullptr;
  state.owner = pthread_self();
  __atomic_store_n(&state.armed, true, __ATOMIC_RELEASE);
}

AllocationCalls::~AllocationCalls() { __atomic_store_n(&state.armed, false, __ATOMIC_RELEASE); }

std::size_t AllocationCalls::count() const { return static_cast<std::size_t>(state.count); }

AllocationCall AllocationCalls::call(std::size_t i) const {
  // Both bounds matter, as count() can exceed the table. An index outside either gives a Malloc
  // record with size 0 and a null result.
  return i < kMaxRecords && i < count() ? state.calls[i] : AllocationCall{AllocationCall::Malloc, 0, nullptr};
}

void AllocationCalls::on_next_system_call(void (*hook)()) { state.hook = hook; }

}  // namespace vesk_test

using vesk_test::AllocationCall;
using vesk_test::recording;

extern "C" VESK_TEST_UNINSTRUMENTED void* __wrap_malloc(std::size_t size) {
  if (!recording()) return __real_malloc(size);
  vesk_test::run_hook();
  void* p = __real_malloc(size);
  vesk_test::record(AllocationCall::Malloc, size, p);
  return p;
}

extern "C" VESK_TEST_UNINSTRUMENTED void* __wrap_realloc(void* old, std::size_t size) {
  if (!recording()) return __real_realloc(old, size);
  vesk_test::run_hook();
  void* p = __real_realloc(old, size);
  vesk_test::record(AllocationCall::Realloc, size, p);
  return p;
}

extern "C" VESK_TEST_UNINSTRUMENTED unsigned char* __wrap__ZN7__veskc12__vesk_allocEjj(std::size_t size,
                                                                                       std::size_t align) {
  unsigned char* p = __real__ZN7__veskc12__vesk_allocEjj(size, align);
  // Recorded after forwarding, so a wrapped malloc made inside the entry point comes earlier in
  // the table.
  if (recording()) vesk_test::record(AllocationCall::EntryPoint, size, p);
  return p;
}

extern "C" VESK_TEST_UNINSTRUMENTED unsigned char* __wrap__ZN7__veskc14__vesk_reallocEPhjjj(
    unsigned char* old, std::size_t old_size, std::size_t align, std::size_t new_size) {
  unsigned char* p = __real__ZN7__veskc14__vesk_reallocEPhjjj(old, old_size, align, new_size);
  if (recording()) vesk_test::record(AllocationCall::EntryPoint, new_size, p);
  return p;
}

extern "C" VESK_TEST_UNINSTRUMENTED unsigned char* __wrap__ZN7__veskc19__vesk_alloc_zeroedEjj(
    std::size_t size, std::size_t align) {
  unsigned char* p = __real__ZN7__veskc19__vesk_alloc_zeroedEjj(size, align);
  if (recording()) vesk_test::record(AllocationCall::EntryPoint, size, p);
  return p;
}
