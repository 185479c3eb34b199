// The entry points of every failed check. Each builds a PanicInfo and calls the
// panic handler; none returns. "nounwind" entry points never unwind: after the
// report the process aborts.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/arguments.h"
#include "core/src/fmt/debug_dyn.h"
#include "core/src/option/option.h"
#include "core/src/panic/location.h"

namespace vesk::core::panicking {

using panic::Location;

[[noreturn]] VESK_EXPORT void panic_fmt(fmt::Arguments message,
                                        const Location& location = Location::caller());
[[noreturn]] VESK_EXPORT void panic(str::Str text, const Location& location = Location::caller());
[[noreturn]] VESK_EXPORT void panic_nounwind(str::Str text, const Location& location = Location::caller());
[[noreturn]] VESK_EXPORT void panic_nounwind_fmt(fmt::Arguments message, bool suppress_backtrace,
                                                 const Location& location = Location::caller());
[[noreturn]] VESK_EXPORT void panic_nounwind_nobacktrace(str::Str text,
                                                         const Location& location = Location::caller());
// "panic in a destructor during cleanup", nounwind and without backtrace.
[[noreturn]] VESK_EXPORT void panic_in_cleanup(const Location& location = Location::caller());
// "panic in a function that cannot unwind", nounwind.
[[noreturn]] VESK_EXPORT void panic_cannot_unwind(const Location& location = Location::caller());
[[noreturn]] VESK_EXPORT void panic_null_pointer_dereference(const Location& location = Location::caller());
[[noreturn]] VESK_EXPORT void const_panic_fmt(str::Str text, const Location& location = Location::caller());
// "index out of bounds: the len is {len} but the index is {index}".
[[noreturn]] VESK_EXPORT void panic_bounds_check(usize index, usize len,
                                                 const Location& location = Location::caller());

enum class AssertKind : u8 { Eq = 0, Ne = 1, Match = 2 };

// "assertion `left {op} right` failed[: {message}]\n  left: {left:?}\n right: {right:?}".
[[noreturn]] VESK_EXPORT void assert_failed_inner(AssertKind kind, fmt::DynDebug left, fmt::DynDebug right,
                                                  const option::Option<fmt::Arguments>& message,
                                                  const Location& location = Location::caller());

// The pattern text of a `matches` assertion; its Debug form is the text itself.
struct AssertMatchesPattern {
  str::Str text;
};

namespace panic_const {
#define VESK_PANIC_CONST(name) \
  [[noreturn]] VESK_EXPORT void name(const Location& location = Location::caller());
VESK_PANIC_CONST(panic_const_add_overflow)
VESK_PANIC_CONST(panic_const_sub_overflow)
VESK_PANIC_CONST(panic_const_mul_overflow)
VESK_PANIC_CONST(panic_const_div_overflow)
VESK_PANIC_CONST(panic_const_rem_overflow)
VESK_PANIC_CONST(panic_const_neg_overflow)
VESK_PANIC_CONST(panic_const_shr_overflow)
VESK_PANIC_CONST(panic_const_shl_overflow)
VESK_PANIC_CONST(panic_const_div_by_zero)
VESK_PANIC_CONST(panic_const_rem_by_zero)
VESK_PANIC_CONST(panic_const_coroutine_resumed)
VESK_PANIC_CONST(panic_const_async_fn_resumed)
VESK_PANIC_CONST(panic_const_async_gen_fn_resumed)
VESK_PANIC_CONST(panic_const_gen_fn_none)
VESK_PANIC_CONST(panic_const_coroutine_resumed_panic)
VESK_PANIC_CONST(panic_const_async_fn_resumed_panic)
VESK_PANIC_CONST(panic_const_async_gen_fn_resumed_panic)
VESK_PANIC_CONST(panic_const_gen_fn_none_panic)
VESK_PANIC_CONST(panic_const_coroutine_resumed_drop)
VESK_PANIC_CONST(panic_const_async_fn_resumed_drop)
VESK_PANIC_CONST(panic_const_async_gen_fn_resumed_drop)
VESK_PANIC_CONST(panic_const_gen_fn_none_drop)
#undef VESK_PANIC_CONST
}  // namespace panic_const

}  // namespace vesk::core::panicking

namespace vesk::core::fmt {
template <>
struct Debug<panicking::AssertMatchesPattern> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const panicking::AssertMatchesPattern& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
