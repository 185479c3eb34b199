// Option<T>: a value or nothing. A None is a first-class value, not a null
// pointer; unwrapping a None panics at the caller's location.
#pragma once

#include <new>
#include <type_traits>

#include "core/src/export.h"
#include "core/src/panic/location.h"

namespace vesk::core::result {
// Defined in result.h; callers of ok_or and ok_or_else include it.
template <class T, class E>
class Result;
template <class T>
struct OkValue;
template <class E>
struct ErrValue;
}  // namespace vesk::core::result

namespace vesk::core::option {

struct NoneType {
  explicit constexpr NoneType(int) {}
};
inline constexpr NoneType None{0};

// Raises "called `Option::unwrap()` on a `None` value".
[[noreturn]] VESK_EXPORT void unwrap_failed(const panic::Location& location);
// Raises the given text.
[[noreturn]] VESK_EXPORT void expect_failed(str::Str message, const panic::Location& location);

namespace detail {

// The storage of an Option: trivially copyable when T is, otherwise with
// user-written copy, move and destruction (a base, so that the triviality
// follows without constrained special members).
template <class T, bool Trivial = ::std::is_trivially_copyable_v<T>>
struct OptionStorage {
  struct Empty {};
  union {
    Empty empty_;
    T value_;
  };
  bool some_;

  constexpr OptionStorage() : empty_(), some_(false) {}
  constexpr OptionStorage(const T& v) : value_(v), some_(true) {}
  constexpr OptionStorage(T&& v) : value_(static_cast<T&&>(v)), some_(true) {}
  constexpr void reset() { some_ = false; }
};

template <class T>
struct OptionStorage<T, false> {
  struct Empty {};
  union {
    Empty empty_;
    T value_;
  };
  bool some_;

  constexpr OptionStorage() : empty_(), some_(false) {}
  constexpr OptionStorage(const T& v) : value_(v), some_(true) {}
  constexpr OptionStorage(T&& v) : value_(static_cast<T&&>(v)), some_(true) {}
  constexpr OptionStorage(const OptionStorage& other) : empty_(), some_(other.some_) {
    if (some_) ::new (&value_) T(other.value_);
  }
  constexpr OptionStorage(OptionStorage&& other) : empty_(), some_(other.some_) {
    if (some_) ::new (&value_) T(static_cast<T&&>(other.value_));
  }
  constexpr OptionStorage& operator=(OptionStorage&& other) {
    if (this != &other) {
      reset();
      if (other.some_) {
        ::new (&value_) T(static_cast<T&&>(other.value_));
        some_ = true;
      }
    }
    return *this;
  }
  constexpr OptionStorage& operator=(const OptionStorage& other) {
    if (this != &other) {
      reset();
      if (other.some_) {
        ::new (&value_) T(other.value_);
        some_ = true;
      }
    }
    return *this;
  }
  constexpr ~OptionStorage() noexcept(::std::is_nothrow_destructible_v<T>) { reset(); }

  constexpr void reset() {
    if (some_) {
      some_ = false;
      value_.~T();
    }
  }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Option : private detail::OptionStorage<T> {
  using Base = detail::OptionStorage<T>;

 public:
  constexpr Option() = default;
  constexpr Option(NoneType) : Base() {}
  constexpr Option(const T& value) : Base(value) {}
  constexpr Option(T&& value) : Base(static_cast<T&&>(value)) {}

  constexpr bool is_some() const { return this->some_; }
  constexpr bool is_none() const { return !this->some_; }
  // Whether a value is held and `f` holds for it.
  template <class F>
  constexpr bool is_some_and(F&& f) const& {
    return this->some_ && static_cast<F&&>(f)(static_cast<const T&>(this->value_));
  }

  // The contained value; the caller has checked is_some().
  constexpr T& value() & { return this->value_; }
  constexpr const T& value() const& { return this->value_; }
  constexpr T&& value() && { return static_cast<T&&>(this->value_); }

  // The value; a None panics at the caller's location with "called
  // `Option::unwrap()` on a `None` value", or with `message` for expect.
  // The caller's position travels in its cheap form and becomes a Location
  // only on the failing path; the forms with a Location are for fixed positions.
  constexpr T unwrap(panic::CallerSite site = panic::CallerSite::current()) && {
    if (!this->some_) unwrap_failed(panic::at(site));
    return static_cast<T&&>(this->value_);
  }
  constexpr T unwrap(const panic::Location& location) && {
    if (!this->some_) unwrap_failed(location);
    return static_cast<T&&>(this->value_);
  }
  constexpr T expect(str::Str message, panic::CallerSite site = panic::CallerSite::current()) && {
    if (!this->some_) expect_failed(message, panic::at(site));
    return static_cast<T&&>(this->value_);
  }
  constexpr T expect(str::Str message, const panic::Location& location) && {
    if (!this->some_) expect_failed(message, location);
    return static_cast<T&&>(this->value_);
  }
  constexpr T unwrap_or(T fallback) && {
    if (this->some_) return static_cast<T&&>(this->value_);
    return fallback;
  }
  template <class F>
  constexpr T unwrap_or_else(F&& f) && {
    if (this->some_) return static_cast<T&&>(this->value_);
    return static_cast<F&&>(f)();
  }

  // Some(f(value)) or None. On an lvalue `f` borrows the value (const T&);
  // on an rvalue it takes it.
  template <class F>
  constexpr auto map(F&& f) const& -> Option<::std::remove_cvref_t<::std::invoke_result_t<F, const T&>>> {
    if (!this->some_) return NoneType(0);
    return static_cast<F&&>(f)(static_cast<const T&>(this->value_));
  }
  template <class F>
  constexpr auto map(F&& f) && -> Option<::std::remove_cvref_t<::std::invoke_result_t<F, T&&>>> {
    if (!this->some_) return NoneType(0);
    return static_cast<F&&>(f)(static_cast<T&&>(this->value_));
  }
  // f(value), which gives an Option itself, or None.
  template <class F>
  constexpr auto and_then(F&& f) const& -> ::std::remove_cvref_t<::std::invoke_result_t<F, const T&>> {
    if (!this->some_) return NoneType(0);
    return static_cast<F&&>(f)(static_cast<const T&>(this->value_));
  }
  template <class F>
  constexpr auto and_then(F&& f) && -> ::std::remove_cvref_t<::std::invoke_result_t<F, T&&>> {
    if (!this->some_) return NoneType(0);
    return static_cast<F&&>(f)(static_cast<T&&>(this->value_));
  }

  // Ok(value), or Err(error) for a None (Err(f()) for ok_or_else).
  template <class E>
  constexpr result::Result<T, ::std::remove_cvref_t<E>> ok_or(E&& error) && {
    if (!this->some_) return result::ErrValue<::std::remove_cvref_t<E>>{static_cast<E&&>(error)};
    return result::OkValue<T>{static_cast<T&&>(this->value_)};
  }
  template <class F>
  constexpr auto ok_or_else(F&& f) && -> result::Result<T, ::std::remove_cvref_t<::std::invoke_result_t<F>>> {
    if (!this->some_)
      return result::ErrValue<::std::remove_cvref_t<::std::invoke_result_t<F>>>{static_cast<F&&>(f)()};
    return result::OkValue<T>{static_cast<T&&>(this->value_)};
  }

  // Moves the value out and leaves None behind.
  constexpr Option take() {
    if (!this->some_) return Option();
    Option out(static_cast<T&&>(this->value_));
    this->reset();
    return out;
  }
  // Puts `value` in and returns what was there.
  constexpr Option replace(T value) {
    Option out = take();
    *this = Option(static_cast<T&&>(value));
    return out;
  }

  friend constexpr bool operator==(const Option& a, const Option& b) requires requires(const T& x) { x == x; }
  {
    if (a.some_ != b.some_) return false;
    return !a.some_ || a.value_ == b.value_;
  }
};

template <class T>
constexpr Option<::std::remove_cvref_t<T>> Some(T&& value) {
  return Option<::std::remove_cvref_t<T>>(static_cast<T&&>(value));
}

}  // namespace vesk::core::option

namespace vesk {
using core::option::None;
using core::option::Option;
using core::option::Some;
}  // namespace vesk
