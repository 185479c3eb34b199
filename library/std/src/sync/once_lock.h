// OnceLock<T>: a cell written at most once, by the run that completes its
// Once; readers after that see the value with one load and test.
#pragma once

#include <new>
#include <type_traits>

#include "core/src/option/option.h"
#include "core/src/result/result.h"
#include "std/src/sync/once.h"

namespace vesk::std::sync::once_lock {

namespace detail {

// The Once and the room for the value; destroys the value only if written.
template <class T, bool = ::std::is_trivially_destructible_v<T>>
struct OnceLockStorage {
  constexpr OnceLockStorage() : empty_() {}
  Once once_;
  union {
    Unit empty_;  // the active member until a value is written
    T value_;
  };
};

template <class T>
struct OnceLockStorage<T, false> {
  constexpr OnceLockStorage() : empty_() {}
  ~OnceLockStorage() {
    if (once_.state() == once::ExclusiveState::Complete) value_.~T();
  }
  Once once_;
  union {
    Unit empty_;
    T value_;
  };
};

}  // namespace detail

template <class T>
class OnceLock : private detail::OnceLockStorage<T> {
 public:
  constexpr OnceLock() = default;
  OnceLock(const OnceLock&) = delete;
  OnceLock& operator=(const OnceLock&) = delete;

  // The value, or null while the cell is empty.
  const T* get() const { return this->once_.is_completed() ? &this->value_ : nullptr; }
  T* get_mut() { return this->once_.is_completed() ? &this->value_ : nullptr; }

  bool is_initialized() const { return this->once_.is_completed(); }

  // Blocks until the cell holds a value.
  const T& wait() {
    this->once_.wait_force();
    return this->value_;
  }

  // Stores `value` if the cell is empty; otherwise hands it back.
  core::result::Result<Unit, T> set(T value) {
    bool stored = false;
    (void)initialize([&]() -> core::result::Result<T, Unit> {
      stored = true;
      return core::result::Ok(static_cast<T&&>(value));
    });
    if (stored) return core::result::Ok(Unit{});
    return core::result::Err(static_cast<T&&>(value));
  }

  // The value, running `f` to produce it if the cell is empty. A panic in
  // `f` leaves the cell empty and passes on.
  template <class F>
  const T& get_or_init(F&& f) {
    if (const T* value = get()) return *value;
    (void)initialize(
        [&]() -> core::result::Result<T, Unit> { return core::result::Ok(static_cast<F&&>(f)()); });
    return this->value_;
  }

  // The fallible form: an error from `f` stores nothing and is handed to the
  // caller; the next call runs an initialiser again.
  template <class F, class R = decltype(::std::declval<F&&>()())>
  auto get_or_try_init(F&& f)
      -> core::result::Result<const T*, ::std::remove_cvref_t<decltype(::std::declval<R&&>().error())>> {
    if (const T* value = get()) return core::result::Ok(value);
    auto failed = initialize(static_cast<F&&>(f));
    if (failed.is_some()) return core::result::Err(static_cast<decltype(failed)&&>(failed).value());
    return core::result::Ok(static_cast<const T*>(&this->value_));
  }

  // Empties the cell (exclusive access), returning the value if there was one.
  core::option::Option<T> take() {
    if (this->once_.state() != once::ExclusiveState::Complete) return core::option::None;
    core::option::Option<T> out(static_cast<T&&>(this->value_));
    this->value_.~T();
    this->once_.reset();
    return out;
  }

 private:
  // Runs `f` (returning a Result<T, E>) under the Once if the cell is still
  // empty; on Ok stores the value, on Err poisons the run and returns the
  // error.
  template <class F>
  auto initialize(F&& f) {
    using R = decltype(static_cast<F&&>(f)());
    using E = ::std::remove_cvref_t<decltype(::std::declval<R&&>().error())>;
    core::option::Option<E> error;
    this->once_.call_once_force([&](const OnceState& state) {
      R result = static_cast<F&&>(f)();
      if (result.is_ok()) {
        new (&this->value_) T(static_cast<R&&>(result).value());
      } else {
        error = core::option::Option<E>(static_cast<R&&>(result).error());
        state.poison();
      }
    });
    return error;
  }
};

}  // namespace vesk::std::sync::once_lock

namespace vesk::std::sync {
using once_lock::OnceLock;
}  // namespace vesk::std::sync
