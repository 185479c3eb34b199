// Allocator policies: the types that say where a box or a counted block gets
// its memory. A policy has two static functions,
//   allocate(layout): a block for the layout (the dangling pointer for size
//     0); failure ends the process through handle_alloc_error;
//   deallocate(ptr, layout): releases a block from allocate, given the same
//     layout (nothing for size 0).
// Global is the replaceable global allocator of the fixed-name entry points.
#pragma once

#include <new>
#include <type_traits>

#include "alloc/src/alloc/alloc.h"
#include "alloc/src/boxed/boxed.h"

namespace vesk::alloc::alloc {

template <class A>
concept Allocator = requires(Layout layout, u8* ptr) {
  requires ::std::is_same_v<decltype(A::allocate(layout)), u8*>;
  A::deallocate(ptr, layout);
};

struct Global {
  static u8* allocate(Layout layout) { return boxed::box_new_uninit(layout); }
  static void deallocate(u8* ptr, Layout layout) {
    if (layout.size != 0) dealloc(ptr, layout);
  }
};

namespace detail {

// Constructs a T at `at` from `args`: braces for aggregates (which clang 14
// cannot build with parentheses), parentheses otherwise.
template <class T, class... Args>
T* construct_at(void* at, Args&&... args) {
  if constexpr (::std::is_aggregate_v<T>)
    return ::new (at) T{static_cast<Args&&>(args)...};
  else
    return ::new (at) T(static_cast<Args&&>(args)...);
}

}  // namespace detail

// A new block of `layout` from A, released again when this goes out of
// scope before keep() (when building the value in it unwinds).
template <Allocator A>
class NewBlock {
 public:
  explicit NewBlock(Layout layout) : block_(A::allocate(layout)), layout_(layout) {}
  NewBlock(const NewBlock&) = delete;
  NewBlock& operator=(const NewBlock&) = delete;
  ~NewBlock() {
    if (block_ != nullptr) A::deallocate(block_, layout_);
  }

  u8* get() const { return block_; }
  u8* keep() {
    u8* block = block_;
    block_ = nullptr;
    return block;
  }

 private:
  u8* block_;
  Layout layout_;
};

// Runs on scope exit, also when the scope unwinds: releases a block whose
// value is being destroyed, so that a destructor that panics does not leak it.
template <Allocator A>
struct ReleaseBlock {
  u8* block;
  Layout layout;
  ~ReleaseBlock() { A::deallocate(block, layout); }
};

}  // namespace vesk::alloc::alloc
