// The system allocator over the C library's malloc family. Plain malloc serves
// alignments up to 8 that do not exceed the size; every other request goes
// through posix_memalign.
#include <stdlib.h>
#include <string.h>

#include "alloc/src/alloc/alloc.h"
#include "std/src/sys/alloc/realloc_fallback.h"

namespace vesk::std::sys::alloc {

namespace {

// The smallest alignment that plain malloc guarantees on this target.
constexpr usize MIN_ALIGN = 8;

bool served_by_malloc(usize size, usize align) { return align <= MIN_ALIGN && align <= size; }

u8* aligned_malloc(usize size, usize align) {
  void* p = nullptr;
  // posix_memalign wants at least the pointer size.
  usize a = align > sizeof(void*) ? align : sizeof(void*);
  if (::posix_memalign(&p, a, size) != 0) return nullptr;
  return static_cast<u8*>(p);
}

}  // namespace

u8* realloc_fallback(u8* ptr, usize old_size, usize align, usize new_size) {
  u8* fresh = aligned_malloc(new_size, align);
  if (fresh == nullptr) return nullptr;
  ::memcpy(fresh, ptr, old_size < new_size ? old_size : new_size);
  ::free(ptr);
  return fresh;
}

}  // namespace vesk::std::sys::alloc

namespace __veskc {

using vesk::std::sys::alloc::aligned_malloc;
using vesk::std::sys::alloc::served_by_malloc;

u8* __rdl_alloc(usize size, usize align) {
  if (served_by_malloc(size, align)) return static_cast<u8*>(::malloc(size));
  return aligned_malloc(size, align);
}

u8* __rdl_alloc_zeroed(usize size, usize align) {
  if (served_by_malloc(size, align)) return static_cast<u8*>(::calloc(size, 1));
  u8* p = aligned_malloc(size, align);
  if (p != nullptr) ::memset(p, 0, size);
  return p;
}

u8* __rdl_realloc(u8* ptr, usize old_size, usize align, usize new_size) {
  if (served_by_malloc(new_size, align)) return static_cast<u8*>(::realloc(ptr, new_size));
  return vesk::std::sys::alloc::realloc_fallback(ptr, old_size, align, new_size);
}

void __rdl_dealloc(u8* ptr, usize, usize) { ::free(ptr); }

}  // namespace __veskc
