// The edges of a short backtrace: frames between the begin marker (around user
// code) and the end marker (around the panic and allocation-failure machinery)
// are the ones a short backtrace shows. Both are never inlined and keep their
// own frame, so their names appear in the stack.
#pragma once

#include <type_traits>

#include "core/src/export.h"
#include "core/src/primitive.h"

namespace vesk::std::sys::backtrace {

using MarkerFn = void (*)(void* context);

VESK_EXPORT void __vesk_begin_short_backtrace(MarkerFn f, void* context);
VESK_EXPORT void __vesk_end_short_backtrace(MarkerFn f, void* context);

template <class F>
void __vesk_begin_short_backtrace(F&& f) {
  using Fn = ::std::remove_reference_t<F>;
  __vesk_begin_short_backtrace([](void* c) { (*static_cast<Fn*>(c))(); }, static_cast<void*>(&f));
}
template <class F>
void __vesk_end_short_backtrace(F&& f) {
  using Fn = ::std::remove_reference_t<F>;
  __vesk_end_short_backtrace([](void* c) { (*static_cast<Fn*>(c))(); }, static_cast<void*>(&f));
}

}  // namespace vesk::std::sys::backtrace
