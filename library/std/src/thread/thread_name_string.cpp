/*
 * Copies a name into a NUL-terminated heap block and frees it again. The class has no destructor,
 * so whoever ends up with the pointer and length must release them exactly once.
 */
#include "std/src/thread/thread_name_string.h"

#include "alloc/src/alloc/alloc.h"
#include "core/src/panicking/panicking.h"
#include "core/src/ptr/copy.h"
#include "core/src/slice/memchr.h"

namespace vesk::std::thread::thread::thread_name_string {

ThreadNameString ThreadNameString::from(vesk::alloc::string::String name) {
  usize len = name.len();
  if (core::slice::memchr::memchr(0, name.bytes(), len).is_some())
    core::panicking::panic("thread name may not contain interior null bytes");
  // An exact block: the name plus its terminator.
  core::alloc::Layout layout{len + 1, 1};
  u8* buf = vesk::alloc::alloc::alloc(layout);
  if (buf == nullptr) vesk::alloc::alloc::handle_alloc_error(layout);
  core::ptr::copy_nonoverlapping(buf, name.bytes(), len);
  buf[len] = 0;
  return ThreadNameString(buf, len + 1);
}

// The layout must match the allocation: "io" was allocated as 3 bytes, and len_ is 3 too.
void ThreadNameString::release() { vesk::alloc::alloc::dealloc(ptr_, core::alloc::Layout{len_, 1}); }

}  // namespace vesk::std::thread::thread::thread_name_string
