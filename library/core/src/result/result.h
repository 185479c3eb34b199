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

namespace detail {

struct InOk {};
struct InErr {};

// The storage of a Result: trivially copyable when both sides are, otherwise
// move-only with a destructor (a base, so that the triviality follows without
// constrained special members).
template <class T, class E,
          bool Trivial = ::std::is_trivially_copyable_v<T>&& ::std::is_trivially_copyable_v<E>>
struct ResultStorage {
  union {
    T value_;
    E error_;
  };
  bool ok_;

  template <class U>
  constexpr ResultStorage(InOk, U&& v) : value_(static_cast<U&&>(v)), ok_(true) {}
  template <class F>
  constexpr ResultStorage(InErr, F&& e) : error_(static_cast<F&&>(e)), ok_(false) {}
  constexpr ResultStorage(const ResultStorage&) = default;
  constexpr ResultStorage(ResultStorage&&) = default;
  ResultStorage& operator=(const ResultStorage&) = delete;
};

template <class T, class E>
struct ResultStorage<T, E, false> {
  union {
    T value_;
    E error_;
  };
  bool ok_;

  template <class U>
  constexpr ResultStorage(InOk, U&& v) : value_(static_cast<U&&>(v)), ok_(true) {}
  template <class F>
  constexpr ResultStorage(InErr, F&& e) : error_(static_cast<F&&>(e)), ok_(false) {}
  constexpr ResultStorage(ResultStorage&& other) : ok_(other.ok_) {
    if (ok_)
      ::new (&value_) T(static_cast<T&&>(other.value_));
    else
      ::new (&error_) E(static_cast<E&&>(other.error_));
  }
  ResultStorage(const ResultStorage&) = delete;
  ResultStorage& operator=(const ResultStorage&) = delete;
  constexpr ~ResultStorage() noexcept(false) {
    if (ok_)
      value_.~T();
    else
      error_.~E();
  }
};

}  // namespace detail

template <class T, class E>
class [[nodiscard]] Result : private detail::ResultStorage<T, E> {
  using Base = detail::ResultStorage<T, E>;

 public:
  template <class U>
  requires ::std::is_constructible_v<T, U&&>
  constexpr Result(OkValue<U>&& ok) : Base(detail::InOk{}, static_cast<U&&>(ok.value)) {}
  template <class F>
  requires ::std::is_constructible_v<E, F&&>
  constexpr Result(ErrValue<F>&& err) : Base(detail::InErr{}, static_cast<F&&>(err.error)) {}

  constexpr bool is_ok() const { return this->ok_; }
  constexpr bool is_err() const { return !this->ok_; }

  // The value or the error; the caller has checked which one is held.
  constexpr T& value() & { return this->value_; }
  constexpr const T& value() const& { return this->value_; }
  constexpr T&& value() && { return static_cast<T&&>(this->value_); }
  constexpr E& error() & { return this->error_; }
  constexpr const E& error() const& { return this->error_; }
  constexpr E&& error() && { return static_cast<E&&>(this->error_); }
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
