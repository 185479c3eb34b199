// LazyCell<T, F>: a value computed by `F` on first access, for one thread.
// A function that panics leaves the cell poisoned for good.
#pragma once

#include <new>
#include <type_traits>
#include "core/src/export.h"

#include "core/src/primitive.h"

namespace vesk::core::cell::lazy {

[[noreturn]] VESK_EXPORT void panic_poisoned();

template <class T, class F = T (*)()>
class LazyCell {
 public:
  constexpr explicit LazyCell(F f) : f_(static_cast<F&&>(f)), state_(State::Uninit) {}
  LazyCell(const LazyCell&) = delete;
  LazyCell& operator=(const LazyCell&) = delete;
  ~LazyCell() {
    if (state_ == State::Uninit) f_.~F();
    if (state_ == State::Init) value_.~T();
  }

  // The value, computing it first if needed; panics "LazyCell instance has
  // previously been poisoned" after a panicking function.
  const T& get() {
    if (state_ == State::Init) return value_;
    return force_slow();
  }
  const T& operator*() { return get(); }
  const T* operator->() { return &get(); }
  const T* get_if_ready() const { return state_ == State::Init ? &value_ : nullptr; }

 private:
  enum class State : u8 { Uninit, Init, Poisoned };

  __attribute__((noinline)) const T& force_slow() {
    if (state_ == State::Poisoned) panic_poisoned();
    // Poisoned while the function runs: a panic leaves it so.
    F f = static_cast<F&&>(f_);
    f_.~F();
    state_ = State::Poisoned;
    new (&value_) T(f());
    state_ = State::Init;
    return value_;
  }

  union {
    F f_;
    T value_;
  };
  State state_;
};

}  // namespace vesk::core::cell::lazy

namespace vesk::core::cell {
using lazy::LazyCell;
}  // namespace vesk::core::cell
