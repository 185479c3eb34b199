// VESK_TRY(expr): evaluates a Result or an Option. An error (a None) returns
// from the enclosing function at once, as Err(error) (as None), converted to
// the function's own return type; otherwise the expression yields the value.
//
//   Result<Layout, LayoutError> f() { Layout l = VESK_TRY(g()); ... }
//
// The operand is taken by value: a named lvalue is copied, so a move-only
// one is passed with static_cast<T&&>. The macro is a GNU statement
// expression, which GCC and clang accept also under -std=c++20; neither
// evaluates its early return at compile time, so a constexpr function that
// uses it is a constant expression only along the path without an error.
#pragma once

#include "core/src/option/option.h"
#include "core/src/result/result.h"

namespace vesk::core::ops::detail {

template <class T, class E>
constexpr bool is_residual(const result::Result<T, E>& r) {
  return r.is_err();
}
template <class T, class E>
constexpr result::ErrValue<E> residual(result::Result<T, E>&& r) {
  return {static_cast<result::Result<T, E>&&>(r).error()};
}
template <class T, class E>
constexpr T output(result::Result<T, E>&& r) {
  return static_cast<result::Result<T, E>&&>(r).value();
}

template <class T>
constexpr bool is_residual(const option::Option<T>& o) {
  return o.is_none();
}
template <class T>
constexpr option::NoneType residual(option::Option<T>&&) {
  return option::None;
}
template <class T>
constexpr T output(option::Option<T>&& o) {
  return static_cast<option::Option<T>&&>(o).value();
}

}  // namespace vesk::core::ops::detail

#define VESK_TRY(...) VESK_TRY_NAMED_(VESK_TRY_CAT_(vesk_try_, __COUNTER__), __VA_ARGS__)
#define VESK_TRY_CAT_(a, b) VESK_TRY_CAT2_(a, b)
#define VESK_TRY_CAT2_(a, b) a##b
#define VESK_TRY_NAMED_(r, ...)                                                  \
  __extension__({                                                                \
    auto r = (__VA_ARGS__);                                                      \
    if (::vesk::core::ops::detail::is_residual(r))                               \
      return ::vesk::core::ops::detail::residual(static_cast<decltype(r)&&>(r)); \
    ::vesk::core::ops::detail::output(static_cast<decltype(r)&&>(r));            \
  })
