// Result<T, E>: the value of an operation or its error. Errors are values; the
// library throws nothing.
#pragma once

#include <new>
#include <type_traits>

#include "core/src/primitive.h"

namespace vesk::core::result {

template <class T>
struct OkValue {
  T value;
};
template <class E>
struct ErrValue {
  E error;
};

template <class T, class E>
class [[nodiscard]] Result {
 public:
  template <class U>
  requires ::std::is_constructible_v<T, U&&>
  constexpr Result(OkValue<U>&& ok) : value_(static_cast<U&&>(ok.value)), ok_(true) {}
  template <class F>
  requires ::std::is_constructible_v<E, F&&>
  constexpr Result(ErrValue<F>&& err) : error_(static_cast<F&&>(err.error)), ok_(false) {}

  constexpr Result(const Result&) requires ::std::is_trivially_copy_constructible_v<T> &&
      ::std::is_trivially_copy_constructible_v<E>
  = default;
  constexpr Result(Result&&) requires ::std::is_trivially_move_constructible_v<T> &&
      ::std::is_trivially_move_constructible_v<E>
  = default;
  constexpr Result(Result&& other) requires(!(::std::is_trivially_move_constructible_v<T> &&
                                              ::std::is_trivially_move_constructible_v<E>))
      : ok_(other.ok_) {
    if (ok_)
      ::new (&value_) T(static_cast<T&&>(other.value_));
    else
      ::new (&error_) E(static_cast<E&&>(other.error_));
  }
  Result& operator=(const Result&) = delete;

  constexpr ~Result() requires ::std::is_trivially_destructible_v<T> && ::std::is_trivially_destructible_v<E>
  = default;
  constexpr ~Result() noexcept(false) requires(!(::std::is_trivially_destructible_v<T> &&
                                                 ::std::is_trivially_destructible_v<E>)) {
    if (ok_)
      value_.~T();
    else
      error_.~E();
  }

  constexpr bool is_ok() const { return ok_; }
  constexpr bool is_err() const { return !ok_; }

  // The value or the error; the caller has checked which one is held.
  constexpr T& value() & { return value_; }
  constexpr const T& value() const& { return value_; }
  constexpr T&& value() && { return static_cast<T&&>(value_); }
  constexpr E& error() & { return error_; }
  constexpr const E& error() const& { return error_; }
  constexpr E&& error() && { return static_cast<E&&>(error_); }

 private:
  union {
    T value_;
    E error_;
  };
  bool ok_;
};

template <class T>
constexpr OkValue<::std::remove_cvref_t<T>> Ok(T&& value) {
  return {static_cast<T&&>(value)};
}
constexpr OkValue<Unit> Ok() { return {}; }
template <class E>
constexpr ErrValue<::std::remove_cvref_t<E>> Err(E&& error) {
  return {static_cast<E&&>(error)};
}

}  // namespace vesk::core::result

namespace vesk {
using core::result::Err;
using core::result::Ok;
using core::result::Result;
}  // namespace vesk
