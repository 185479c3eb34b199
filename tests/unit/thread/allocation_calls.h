// Observes the allocation calls that this test binary's own code makes (the
// library's objects included): the C library's malloc and realloc, and the
// fixed-name entry points. They are wrapped at link time (-Wl,--wrap, see
// tests/CMakeLists.txt) and forward to the real functions. While an
// AllocationCalls is alive, the calls of the thread that made it are
// recorded, and a hook can be made to run inside the next malloc or realloc,
// as a C library allocator with thread-locals of its own would.
#pragma once

#include <cstddef>

namespace vesk_test {

struct AllocationCall {
  enum Kind { Malloc, Realloc, EntryPoint } kind;
  std::size_t size;
  void* result;
};

class AllocationCalls {
 public:
  AllocationCalls();
  ~AllocationCalls();
  AllocationCalls(const AllocationCalls&) = delete;
  AllocationCalls& operator=(const AllocationCalls&) = delete;

  // The accessors do not allocate.
  std::size_t count() const;
  AllocationCall call(std::size_t i) const;
  // Runs `hook` inside the next malloc or realloc of this thread, once.
  void on_next_system_call(void (*hook)());
};

}  // namespace vesk_test
