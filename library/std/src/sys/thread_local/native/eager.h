// A thread-local whose value needs a destructor: room for the value and a
// state byte (0 not yet used, 1 alive with its destructor registered,
// 2 destroyed). The first use builds the default value and registers the
// destructor; a use after destruction is an access error. The storage itself
// is trivial, so the thread-local is constant-initialised and the C++ runtime
// registers nothing for it.
#pragma once

#include <new>
#include <type_traits>

#include "core/src/primitive.h"
#include "std/src/sys/thread_local/abort_on_dtor_unwind.h"
#include "std/src/sys/thread_local/destructors/linux_like.h"

namespace vesk::std::sys::thread_local_::native::eager {

enum class State : u8 { Initial = 0, Alive = 1, Destroyed = 2 };

// Declare as `constinit thread_local Storage<T> NAME;`.
template <class T>
class Storage {
 public:
  constexpr Storage() = default;
  Storage(const Storage&) = delete;

  // The value, or null once it has been destroyed.
  T* get() {
    if (state_ == State::Alive) return value();
    return initialize();
  }
  State state() const { return state_; }

 private:
  T* value() { return ::std::launder(reinterpret_cast<T*>(bytes_)); }

  __attribute__((noinline)) T* initialize() {
    if (state_ == State::Destroyed) return nullptr;
    T* v = new (bytes_) T();
    destructors::linux_like::register_(this, &destroy);
    state_ = State::Alive;
    return v;
  }

  // Marked destroyed first, so that the value's own destructor sees it gone.
  static void destroy(void* self) {
    abort_on_dtor_unwind::abort_on_dtor_unwind([self] {
      auto* storage = static_cast<Storage*>(self);
      storage->state_ = State::Destroyed;
      storage->value()->~T();
    });
  }

  alignas(T) u8 bytes_[sizeof(T)] = {};
  State state_ = State::Initial;
};

}  // namespace vesk::std::sys::thread_local_::native::eager
