// Replaces the allocation entry points by defining them, as a program with its
// own global allocator does; the library's own allocations must come here too,
// as must boxes and counted blocks of the global allocator, while blocks of the
// system allocator (and so the thread handle) bypass it. Prints how many
// allocations and releases the replacement saw at each step.
#include <stdio.h>

#include "alloc/src/alloc/alloc.h"
#include "alloc/src/alloc/system.h"
#include "alloc/src/boxed/dyn_box.h"
#include "alloc/src/rc/rc.h"
#include "alloc/src/sync/arc.h"
#include "std/src/thread/current/current.h"
#include "vesk/fmt/format.h"
#include "vesk/rt.h"

namespace {
int allocations = 0;
int releases = 0;

void report(const char* step) {
  printf("%s: allocations=%d releases=%d\n", step, allocations, releases);
  allocations = releases = 0;
}

constexpr vesk::core::ptr::VTableHeader u32_table = vesk::core::ptr::vtable_header<vesk::u32>();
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
        report("format");
        {
          auto b = vesk::alloc::boxed::Box<vesk::u64>::new_(7u);
          auto d =
              vesk::alloc::boxed::Box<vesk::core::ptr::Dyn<vesk::core::ptr::VTableHeader>>::new_<vesk::u32>(
                  &u32_table, 8u);
        }
        report("boxes");
        {
          auto a = vesk::alloc::sync::Arc<vesk::u64>::new_(1u);
          auto b = a.clone();
          auto r = vesk::alloc::rc::Rc<vesk::u64>::new_(2u);
        }
        report("counted");
        {
          auto s = vesk::alloc::sync::Arc<vesk::u64, vesk::alloc::alloc::System>::new_(3u);
          vesk::std::thread::Thread t = vesk::std::thread::current::current();
          vesk::std::thread::Thread u = t;
        }
        report("system");
        return 0;
      },
      argc, argv);
}
