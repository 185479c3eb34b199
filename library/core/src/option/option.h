// Option<T>: a value or nothing. A None is a first-class value, not a null
// pointer; unwrapping a None panics at the caller's location.
#pragma once

#include <new>
#include <type_traits>

#include "core/src/export.h"
#include "core/src/panic/location.h"

namespace vesk::core::option {

struct NoneType {
  explicit constexpr NoneType(int) {}
};
inline constexpr NoneType None{0};

// Raises "called `Option::unwrap()` on a `None` value".
[[noreturn]] VESK_EXPORT void unwrap_failed(const panic::Location& location);
// Raises the given text.
[[noreturn]] VESK_EXPORT void expect_failed(str::Str message, const panic::Location& location);

template <class T>
class [[nodiscard]] Option {
 public:
  constexpr Option() : empty_(), some_(false) {}
  constexpr Option(NoneType) : Option() {}
  constexpr Option(const T& value) : value_(value), some_(true) {}
  constexpr Option(T&& value) : value_(static_cast<T&&>(value)), some_(true) {}

  constexpr Option(const Option& other) requires ::std::is_trivially_copy_constructible_v<T>
  = default;
  constexpr Option(const Option& other) requires(!::std::is_trivially_copy_constructible_v<T> &&
                                                 ::std::is_copy_constructible_v<T>)
      : empty_(), some_(other.some_) {
    if (some_) ::new (&value_) T(other.value_);
  }
  constexpr Option(Option&& other) requires ::std::is_trivially_move_constructible_v<T>
  = default;
  constexpr Option(Option&& other) requires(!::std::is_trivially_move_constructible_v<T>)
      : empty_(), some_(other.some_) {
    if (some_) ::new (&value_) T(static_cast<T&&>(other.value_));
  }
  constexpr Option& operator=(const Option& other) requires ::std::is_trivially_copy_assignable_v<T> &&
      ::std::is_trivially_destructible_v<T>
  = default;
  constexpr Option& operator=(Option&& other) requires ::std::is_trivially_move_assignable_v<T> &&
      ::std::is_trivially_destructible_v<T>
  = default;
  constexpr Option& operator=(Option&& other) requires(!(::std::is_trivially_move_assignable_v<T> &&
                                                         ::std::is_trivially_destructible_v<T>)) {
    if (this != &other) {
      reset();
      if (other.some_) {
        ::new (&value_) T(static_cast<T&&>(other.value_));
        some_ = true;
      }
    }
    return *this;
  }

  constexpr ~Option() requires ::std::is_trivially_destructible_v<T>
  = default;
  constexpr ~Option() noexcept(false) requires(!::std::is_trivially_destructible_v<T>) { reset(); }

  constexpr bool is_some() const { return some_; }
  constexpr bool is_none() const { return !some_; }

  // The contained value; the caller has checked is_some().
  constexpr T& value() & { return value_; }
  constexpr const T& value() const& { return value_; }
  constexpr T&& value() && { return static_cast<T&&>(value_); }

  constexpr T unwrap(const panic::Location& location = panic::Location::caller()) && {
    if (!some_) unwrap_failed(location);
    return static_cast<T&&>(value_);
  }
  constexpr T unwrap_or(T fallback) && { return some_ ? static_cast<T&&>(value_) : fallback; }

  friend constexpr bool operator==(const Option& a, const Option& b) requires requires(const T& x) { x == x; }
  {
    if (a.some_ != b.some_) return false;
    return !a.some_ || a.value_ == b.value_;
  }

 private:
  constexpr void reset() {
    if (some_) {
      some_ = false;
      value_.~T();
    }
  }

  struct Empty {};
  union {
    Empty empty_;
    T value_;
  };
  bool some_;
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
