// Observes the C library calls of the system allocator in this test binary:
// posix_memalign and free are interposed here, recorded while a MallocSpy is
// alive (on its own thread only) and forwarded to the next definition.
// posix_memalign can also be told to refuse its next requests.
#pragma once

#include <cstddef>

namespace vesk_test {

struct MemalignCall {
  std::size_t align;
  std::size_t size;
};

class MallocSpy {
 public:
  MallocSpy();
  ~MallocSpy();
  MallocSpy(const MallocSpy&) = delete;
  MallocSpy& operator=(const MallocSpy&) = delete;

  // The accessors do not allocate, so that they add no frees of their own.
  std::size_t memalign_count() const;
  MemalignCall memalign_call(std::size_t i) const;
  std::size_t free_count() const;
  // How many recorded frees released p.
  std::size_t times_freed(const void* p) const;
  // The next n posix_memalign calls of this thread return ENOMEM.
  void refuse_memalign(int n);
};

}  // namespace vesk_test
