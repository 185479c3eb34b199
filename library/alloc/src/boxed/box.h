// Box<T>: the owner of one value on the heap, one pointer wide. The block
// comes from the allocator policy A (the global allocator by default) with
// the value's layout and goes back to it with the same layout after the
// value's destructor has run, also when that destructor unwinds.
//
// A Box is move-only; a moved-from Box owns nothing. Box<Dyn<VTable>> (in
// dyn_box.h) is the owner of a value of unknown type behind a table.
#pragma once

#include <type_traits>

#include "alloc/src/alloc/global.h"
#include "core/src/ptr/vtable.h"

namespace vesk::alloc::boxed {

template <class T, alloc::Allocator A = alloc::Global>
class Box;
// Defined in dyn_box.h.
template <class VTable, alloc::Allocator A>
class Box<core::ptr::Dyn<VTable>, A>;

template <class T, alloc::Allocator A>
class Box {
 public:
  // A new box holding T built from `args`.
  template <class... Args>
  static Box new_(Args&&... args) {
    alloc::NewBlock<A> block(LAYOUT);
    T* value = alloc::detail::construct_at<T>(block.get(), static_cast<Args&&>(args)...);
    block.keep();
    return Box(value);
  }

  // Takes over a value given up by into_raw.
  static Box from_raw(T* raw) { return Box(raw); }
  // Gives up the value without destroying or releasing it.
  T* into_raw() && {
    T* raw = ptr_;
    ptr_ = nullptr;
    return raw;
  }
  // Moves the value out and releases the block.
  T into_inner() && {
    T value(static_cast<T&&>(*ptr_));
    reset();
    return value;
  }
  // The same value behind `vtable`, which must be a table for T.
  template <class VTable>
  Box<core::ptr::Dyn<VTable>, A> into_dyn(const VTable* vtable) && {
    return Box<core::ptr::Dyn<VTable>, A>::from_raw(
        core::ptr::Dyn<VTable>{static_cast<Box&&>(*this).into_raw(), vtable});
  }

  Box(Box&& other) : ptr_(other.ptr_) { other.ptr_ = nullptr; }
  Box& operator=(Box&& other) {
    if (this != &other) {
      reset();
      ptr_ = other.ptr_;
      other.ptr_ = nullptr;
    }
    return *this;
  }
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;
  // Lets a panic of the value's destructor pass; otherwise it cannot throw.
  ~Box() noexcept(::std::is_nothrow_destructible_v<T>) { reset(); }

  T& operator*() { return *ptr_; }
  const T& operator*() const { return *ptr_; }
  T* operator->() { return ptr_; }
  const T* operator->() const { return ptr_; }
  T* as_ptr() { return ptr_; }
  const T* as_ptr() const { return ptr_; }

 private:
  static constexpr core::alloc::Layout LAYOUT{sizeof(T), alignof(T)};

  explicit Box(T* ptr) : ptr_(ptr) {}
  void reset() {
    if (ptr_ == nullptr) return;
    T* value = ptr_;
    ptr_ = nullptr;
    alloc::ReleaseBlock<A> release{reinterpret_cast<u8*>(value), LAYOUT};
    value->~T();
  }

  T* ptr_;
};

static_assert(sizeof(Box<u64>) == 4);

}  // namespace vesk::alloc::boxed
