// The panic barrier: runs `f` and returns its result, or the payload of a panic
// that unwound out of it.
//
// Panics do not unwind yet: the panic handler reports and aborts, so no payload
// can arrive here and the barrier only runs `f`. Catching arrives with the
// unwinder.
#pragma once

#include <type_traits>

#include "core/src/primitive.h"
#include "core/src/result/result.h"
#include "std/src/panic/payload.h"

namespace vesk::std::panicking {

template <class F>
auto catch_unwind(F&& f)
    -> Result<::std::conditional_t<::std::is_void_v<decltype(f())>, Unit, decltype(f())>, panic::Payload> {
  if constexpr (::std::is_void_v<decltype(f())>) {
    f();
    return Ok(Unit{});
  } else {
    return Ok(f());
  }
}

}  // namespace vesk::std::panicking
