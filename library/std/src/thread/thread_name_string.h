// ThreadNameString: a thread's name as an owned NUL-terminated byte string
// from the global allocator; the length counts the terminator.
#pragma once

#include "alloc/src/string/string.h"
#include "core/src/export.h"
#include "core/src/primitive.h"
#include "core/src/str/str.h"

namespace vesk::std::thread::thread::thread_name_string {

class ThreadNameString {
 public:
  // Takes the name; panics "thread name may not contain interior null
  // bytes" when it holds a NUL.
  VESK_EXPORT static ThreadNameString from(vesk::alloc::string::String name);
  // Adopts a buffer made by from() (pointer and length with terminator).
  static constexpr ThreadNameString from_raw(u8* ptr, usize len) { return ThreadNameString(ptr, len); }

  // The name without its terminator.
  Str as_str() const { return Str::from_utf8_unchecked(ptr_, len_ - 1); }
  const u8* as_ptr() const { return ptr_; }
  usize len_with_nul() const { return len_; }
  // Frees the buffer.
  VESK_EXPORT void release();

 private:
  constexpr ThreadNameString(u8* ptr, usize len) : ptr_(ptr), len_(len) {}
  u8* ptr_;
  usize len_;
};

}  // namespace vesk::std::thread::thread::thread_name_string
