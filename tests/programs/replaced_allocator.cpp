// Replaces the allocation entry points by defining them, as a program with its
// own global allocator does; the library's own allocations must come here too.
// Prints how many allocations and releases the replacement saw.
#include <stdio.h>

#include "alloc/src/alloc/alloc.h"
#include "vesk/fmt/format.h"
#include "vesk/rt.h"

namespace {
int allocations = 0;
int releases = 0;
}  // namespace

namespace __veskc {
u8* __vesk_alloc(usize size, usize align) {
  ++allocations;
  return __rdl_alloc(size, align);
}
void __vesk_dealloc(u8* ptr, usize size, usize align) {
  ++releases;
  __rdl_dealloc(ptr, size, align);
}
}  // namespace __veskc

int main(int argc, char** argv) {
  return vesk::rt::start(
      [] {
        {
          // format_inner grows a String inside the library.
          auto s = vesk::fmt::format<"{} and {}">(12345, vesk::Str("a text long enough to need a buffer"));
          if (s.len() == 0) return 1;
        }
        printf("allocations=%d releases=%d\n", allocations, releases);
        return 0;
      },
      argc, argv);
}
