// Box<Dyn<VTable>>: the owner of a heap value of unknown type, as a fat
// pointer (data, table) in the layout of core::ptr::Dyn, the form compiled
// code passes. Dropping it runs the table's drop_in_place and releases the
// block with the size and alignment of the table's header (nothing for size
// 0). The block must come from the allocator policy A.
#pragma once

#include <type_traits>

#include "alloc/src/boxed/box.h"

namespace vesk::alloc::boxed {

template <class VTable, alloc::Allocator A>
class Box<core::ptr::Dyn<VTable>, A> {
 public:
  using Raw = core::ptr::Dyn<VTable>;

  // A new box holding T built from `args`, behind `vtable`, a table for T.
  template <class T, class... Args>
  static Box new_(const VTable* vtable, Args&&... args) {
    return Box<T, A>::new_(static_cast<Args&&>(args)...).into_dyn(vtable);
  }
  // Takes over a fat pointer given up by into_raw (or built by compiled code).
  static Box from_raw(Raw raw) { return Box(raw); }
  Raw into_raw() && {
    Raw raw = raw_;
    raw_ = Raw{nullptr, nullptr};
    return raw;
  }

  Box(Box&& other) : raw_(other.raw_) { other.raw_ = Raw{nullptr, nullptr}; }
  Box& operator=(Box&& other) {
    if (this != &other) {
      reset();
      raw_ = other.raw_;
      other.raw_ = Raw{nullptr, nullptr};
    }
    return *this;
  }
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;
  ~Box() noexcept(false) { reset(); }

  // The borrowed fat pointer; null parts for a moved-from box.
  Raw as_dyn() const { return raw_; }
  void* data() const { return raw_.data; }
  const VTable* vtable() const { return raw_.vtable; }

 private:
  explicit Box(Raw raw) : raw_(raw) {}
  void reset() {
    if (raw_.vtable == nullptr) return;
    Raw raw = raw_;
    raw_ = Raw{nullptr, nullptr};
    const core::ptr::VTableHeader& header = raw.header();
    alloc::ReleaseBlock<A> release{static_cast<u8*>(raw.data),
                                   core::alloc::Layout{header.size, header.align}};
    raw.drop_in_place();
  }

  Raw raw_;
};

static_assert(sizeof(Box<core::ptr::Dyn<core::ptr::VTableHeader>>) ==
              sizeof(core::ptr::Dyn<core::ptr::VTableHeader>));
static_assert(::std::is_standard_layout_v<Box<core::ptr::Dyn<core::ptr::VTableHeader>>>);

}  // namespace vesk::alloc::boxed
