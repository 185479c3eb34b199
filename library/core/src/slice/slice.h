// Slice<T>: a borrowed run of elements, a pointer and a count. Slice<const T>
// reads them, Slice<T> may change them. Two words, passed and returned as a
// pair of registers' worth, like the (pointer, length) pairs of the library's
// calls.
#pragma once

#include <type_traits>

#include "core/src/primitive.h"

namespace vesk::core::slice {

template <class T>
class Slice {
 public:
  constexpr Slice() : ptr_(nullptr), len_(0) {}
  constexpr Slice(T* ptr, usize len) : ptr_(ptr), len_(len) {}
  // A mutable slice reads as a shared one.
  template <class U>
  requires(::std::is_same_v<const U, T> && !::std::is_same_v<U, T>) constexpr Slice(Slice<U> other)
      : ptr_(other.data()), len_(other.len()) {}

  constexpr T* data() const { return ptr_; }
  constexpr usize len() const { return len_; }
  constexpr bool is_empty() const { return len_ == 0; }
  constexpr T& operator[](usize i) const { return ptr_[i]; }
  constexpr T* begin() const { return ptr_; }
  constexpr T* end() const { return ptr_ + len_; }

 private:
  T* ptr_;
  usize len_;
};

static_assert(sizeof(Slice<const u8>) == 8);

}  // namespace vesk::core::slice
