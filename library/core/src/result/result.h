// Result<T, E>: the value of an operation or its error. Errors are values; the
// library throws nothing.
#pragma once

#include <new>
#include <type_traits>

#include "core/src/option/option.h"
#include "core/src/primitive.h"
#include "core/src/result/unwrap_failed.h"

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
  constexpr ResultStorage& operator=(const ResultStorage&) = default;
  constexpr ResultStorage& operator=(ResultStorage&&) = default;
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
  constexpr ResultStorage(ResultStorage&& other) : ok_(other.ok_) { take_from(other); }
  ResultStorage(const ResultStorage&) = delete;
  ResultStorage& operator=(const ResultStorage&) = delete;
  constexpr ResultStorage& operator=(ResultStorage&& other) {
    if (this != &other) {
      destroy();
      ok_ = other.ok_;
      take_from(other);
    }
    return *this;
  }
  constexpr ~ResultStorage() noexcept(
      ::std::is_nothrow_destructible_v<T>&& ::std::is_nothrow_destructible_v<E>) {
    destroy();
  }

  constexpr void take_from(ResultStorage& other) {
    if (ok_)
      ::new (&value_) T(static_cast<T&&>(other.value_));
    else
      ::new (&error_) E(static_cast<E&&>(other.error_));
  }
  constexpr void destroy() {
    if (ok_)
      value_.~T();
    else
      error_.~E();
  }
};

}  // namespace detail

// The operations that take the Result are rvalue-qualified, as they move the
// value or the error out: call them on a temporary or a moved lvalue.
template <class T, class E>
class [[nodiscard]] Result : private detail::ResultStorage<T, E> {
  using Base = detail::ResultStorage<T, E>;

 private:
  [[noreturn]] void fail_unwrap(const panic::Location& location) const {
    unwrap_failed("called `Result::unwrap()` on an `Err` value", fmt::as_dyn_debug(this->error_), location);
  }

 public:
  template <class U>
  requires ::std::is_constructible_v<T, U&&>
  constexpr Result(OkValue<U>&& ok) : Base(detail::InOk{}, static_cast<U&&>(ok.value)) {}
  template <class F>
  requires ::std::is_constructible_v<E, F&&>
  constexpr Result(ErrValue<F>&& err) : Base(detail::InErr{}, static_cast<F&&>(err.error)) {}

  constexpr bool is_ok() const { return this->ok_; }
  constexpr bool is_err() const { return !this->ok_; }
  // Whether a value (an error) is held and `f` holds for it.
  template <class F>
  constexpr bool is_ok_and(F&& f) const& {
    return this->ok_ && static_cast<F&&>(f)(static_cast<const T&>(this->value_));
  }
  template <class F>
  constexpr bool is_err_and(F&& f) const& {
    return !this->ok_ && static_cast<F&&>(f)(static_cast<const E&>(this->error_));
  }

  // The value or the error; the caller has checked which one is held.
  constexpr T& value() & { return this->value_; }
  constexpr const T& value() const& { return this->value_; }
  constexpr T&& value() && { return static_cast<T&&>(this->value_); }
  constexpr E& error() & { return this->error_; }
  constexpr const E& error() const& { return this->error_; }
  constexpr E&& error() && { return static_cast<E&&>(this->error_); }

  // The value (the error) as an Option, dropping the other side.
  constexpr option::Option<T> ok() && {
    if (!this->ok_) return option::None;
    return static_cast<T&&>(this->value_);
  }
  constexpr option::Option<E> err() && {
    if (this->ok_) return option::None;
    return static_cast<E&&>(this->error_);
  }

  // Ok(f(value)), keeping an error as it is.
  template <class F>
  constexpr auto map(F&& f) && -> Result<::std::remove_cvref_t<::std::invoke_result_t<F, T&&>>, E> {
    if (!this->ok_) return ErrValue<E>{static_cast<E&&>(this->error_)};
    return OkValue<::std::remove_cvref_t<::std::invoke_result_t<F, T&&>>>{
        static_cast<F&&>(f)(static_cast<T&&>(this->value_))};
  }
  // Err(f(error)), keeping a value as it is.
  template <class F>
  constexpr auto map_err(F&& f) && -> Result<T, ::std::remove_cvref_t<::std::invoke_result_t<F, E&&>>> {
    if (this->ok_) return OkValue<T>{static_cast<T&&>(this->value_)};
    return ErrValue<::std::remove_cvref_t<::std::invoke_result_t<F, E&&>>>{
        static_cast<F&&>(f)(static_cast<E&&>(this->error_))};
  }
  // f(value), itself a Result with the same error type, or the error.
  template <class F>
  constexpr auto and_then(F&& f) && -> ::std::remove_cvref_t<::std::invoke_result_t<F, T&&>> {
    if (!this->ok_) return ErrValue<E>{static_cast<E&&>(this->error_)};
    return static_cast<F&&>(f)(static_cast<T&&>(this->value_));
  }
  // The value, or f(error), itself a Result with the same value type.
  template <class F>
  constexpr auto or_else(F&& f) && -> ::std::remove_cvref_t<::std::invoke_result_t<F, E&&>> {
    if (this->ok_) return OkValue<T>{static_cast<T&&>(this->value_)};
    return static_cast<F&&>(f)(static_cast<E&&>(this->error_));
  }

  // The value; an error panics at the caller's location with "{text}:
  // {error:?}", the text being "called `Result::unwrap()` on an `Err` value"
  // for unwrap and `message` for expect. The caller's position travels in its
  // cheap form and becomes a Location only on the failing path; the forms
  // with a Location are for fixed positions.
  constexpr T unwrap(panic::CallerSite site = panic::CallerSite::current()) && {
    if (!this->ok_) fail_unwrap(panic::at(site));
    return static_cast<T&&>(this->value_);
  }
  constexpr T unwrap(const panic::Location& location) && {
    if (!this->ok_) fail_unwrap(location);
    return static_cast<T&&>(this->value_);
  }
  constexpr T expect(str::Str message, panic::CallerSite site = panic::CallerSite::current()) && {
    if (!this->ok_) unwrap_failed(message, fmt::as_dyn_debug(this->error_), panic::at(site));
    return static_cast<T&&>(this->value_);
  }
  constexpr T expect(str::Str message, const panic::Location& location) && {
    if (!this->ok_) unwrap_failed(message, fmt::as_dyn_debug(this->error_), location);
    return static_cast<T&&>(this->value_);
  }
  // The error; a value panics likewise, with its Debug form.
  constexpr E unwrap_err(panic::CallerSite site = panic::CallerSite::current()) && {
    if (this->ok_)
      unwrap_failed("called `Result::unwrap_err()` on an `Ok` value", fmt::as_dyn_debug(this->value_),
                    panic::at(site));
    return static_cast<E&&>(this->error_);
  }
  constexpr E expect_err(str::Str message, panic::CallerSite site = panic::CallerSite::current()) && {
    if (this->ok_) unwrap_failed(message, fmt::as_dyn_debug(this->value_), panic::at(site));
    return static_cast<E&&>(this->error_);
  }
  constexpr T unwrap_or(T fallback) && {
    if (this->ok_) return static_cast<T&&>(this->value_);
    return fallback;
  }
  // The value, or f(error).
  template <class F>
  constexpr T unwrap_or_else(F&& f) && {
    if (this->ok_) return static_cast<T&&>(this->value_);
    return static_cast<F&&>(f)(static_cast<E&&>(this->error_));
  }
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
