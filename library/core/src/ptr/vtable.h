// Fat pointers for values that compiled code reaches through a data pointer and
// a table of operations. Every table starts with the same three words (drop,
// size, alignment), followed by its operations in a fixed order; a table type
// is a plain struct whose first member is a VTableHeader, so its layout is what
// compiled code sees. C++ virtual functions are never used for this.
//
// Declaring a table:   struct FooVTable { VTableHeader header; R (*op)(void*, A); };
// Implementing it:     template <class T> constexpr FooVTable foo_vtable = {
//                          vtable_header<T>(), [](void* s, A a) { ... } };
// Using it:            Dyn<FooVTable> p{&value, &foo_vtable<T>};
#pragma once

#include <type_traits>

#include "core/src/primitive.h"

namespace vesk::core::ptr {

struct VTableHeader {
  // Runs the value's destructor in place; null when it has none.
  void (*drop_in_place)(void* self);
  usize size;
  usize align;
};

static_assert(sizeof(VTableHeader) == 12);

template <class T>
void drop_in_place_of(void* self) {
  static_cast<T*>(self)->~T();
}

template <class T>
constexpr VTableHeader vtable_header() {
  if constexpr (::std::is_trivially_destructible_v<T>)
    return {nullptr, sizeof(T), alignof(T)};
  else
    return {&drop_in_place_of<T>, sizeof(T), alignof(T)};
}

// A two-word reference to a value of unknown type: its address and its table.
template <class VTable>
struct Dyn {
  void* data;
  const VTable* vtable;

  const VTableHeader& header() const { return *reinterpret_cast<const VTableHeader*>(vtable); }
  void drop_in_place() const {
    if (header().drop_in_place != nullptr) header().drop_in_place(data);
  }
};

static_assert(sizeof(Dyn<VTableHeader>) == 8);

}  // namespace vesk::core::ptr
