// LazyLock<T, F>: a value computed by `F` on first access, by exactly one
// thread. The storage holds the function until then and the value after.
#pragma once

#include <new>
#include <type_traits>
#include "core/src/export.h"

#include "std/src/sync/once.h"

namespace vesk::std::sync::lazy_lock {

[[noreturn]] VESK_EXPORT void panic_poisoned();

namespace detail {

// Destroys whichever of function and value the storage holds; a poisoned
// cell holds neither.
template <class T, class F,
          bool = ::std::is_trivially_destructible_v<T>&& ::std::is_trivially_destructible_v<F>>
struct LazyStorage {
  constexpr explicit LazyStorage(F f) : f_(static_cast<F&&>(f)) {}
  Once once_;
  union {
    F f_;
    T value_;
  };
};

template <class T, class F>
struct LazyStorage<T, F, false> {
  constexpr explicit LazyStorage(F f) : f_(static_cast<F&&>(f)) {}
  ~LazyStorage() {
    switch (once_.state()) {
      case once::ExclusiveState::Incomplete:
        f_.~F();
        break;
      case once::ExclusiveState::Complete:
        value_.~T();
        break;
      case once::ExclusiveState::Poisoned:
        break;
    }
  }
  Once once_;
  union {
    F f_;
    T value_;
  };
};

}  // namespace detail

template <class T, class F = T (*)()>
class LazyLock : private detail::LazyStorage<T, F> {
 public:
  constexpr explicit LazyLock(F f) : detail::LazyStorage<T, F>(static_cast<F&&>(f)) {}
  LazyLock(const LazyLock&) = delete;
  LazyLock& operator=(const LazyLock&) = delete;

  // The value, computing it first if needed. If the function panicked once,
  // every later access panics "LazyLock instance has previously been
  // poisoned".
  static const T& force(LazyLock& self) { return self.get(); }

  const T& get() {
    if (this->once_.is_completed()) return this->value_;
    return force_slow();
  }
  const T& operator*() { return get(); }
  const T* operator->() { return &get(); }

  // The value if it has been computed.
  const T* get_if_ready() const { return this->once_.is_completed() ? &this->value_ : nullptr; }

 private:
  __attribute__((noinline)) const T& force_slow() {
    this->once_.call_once_force([this](const OnceState& state) {
      if (state.is_poisoned()) panic_poisoned();
      F f = static_cast<F&&>(this->f_);
      this->f_.~F();
      new (&this->value_) T(f());
    });
    return this->value_;
  }
};

}  // namespace vesk::std::sync::lazy_lock

namespace vesk::std::sync {
using lazy_lock::LazyLock;
}  // namespace vesk::std::sync
