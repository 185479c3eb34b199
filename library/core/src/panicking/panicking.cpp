/*
 * Turns each kind of failed check into a message and hands it, with a source position, to the
 * panic handler. The entry points settle the text first, then go through panic_fmt or
 * panic_nounwind_fmt, which differ in the flags they pass to begin, the one place that calls the
 * handler. No state is kept between calls: message and position travel down by value or reference
 * and are still live while the handler runs.
 */
#include "core/src/panicking/panicking.h"

#include "core/src/fmt/num.h"
#include "core/src/panic/panic_info.h"
#include "core/src/result/unwrap_failed.h"
#include "vesk/fmt/format_args.h"

namespace vesk::core::panicking {

namespace {

[[noreturn]] void begin(const fmt::Arguments& message, const Location& location, bool may_unwind,
                        bool suppress_backtrace) {
  // info points at the message and location instead of copying them, and itself lives in this
  // frame. A handler that unwinds must take what it needs before the frame goes.
  panic::PanicInfo info{&message, &location, may_unwind, suppress_backtrace};
  __veskc::vesk_begin_unwind(info);
}

}  // namespace

void panic_fmt(fmt::Arguments message, const Location& location) { begin(message, location, true, false); }

void panic(str::Str text, const Location& location) { panic_fmt(fmt::Arguments::new_const(text), location); }

// Only the backtrace is left to the caller; may_unwind is fixed to false, which sets this path
// apart from panic_fmt.
void panic_nounwind_fmt(fmt::Arguments message, bool suppress_backtrace, const Location& location) {
  begin(message, location, false, suppress_backtrace);
}

void panic_nounwind(str::Str text, const Location& location) {
  panic_nounwind_fmt(fmt::Arguments::new_const(text), false, location);
}

void panic_nounwind_nobacktrace(str::Str text, const Location& location) {
  panic_nounwind_fmt(fmt::Arguments::new_const(text), true, location);
}

void panic_in_cleanup(const Location& location) {
  panic_nounwind_nobacktrace("panic in a destructor during cleanup", location);
}

void panic_cannot_unwind(const Location& location) {
  panic_nounwind("panic in a function that cannot unwind", location);
}

void panic_null_pointer_dereference(const Location& location) {
  panic_nounwind("null pointer dereference occurred", location);
}

// Takes finished text, not format arguments, so it shares the path of panic and may unwind.
void const_panic_fmt(str::Str text, const Location& location) { panic(text, location); }

void panic_bounds_check(usize index, usize len, const Location& location) {
  // The message names the length first, so the arguments are passed in the reverse of the
  // parameter order. Both are usize, so the compiler would not catch a swap. Index 5 with len 3
  // reads "the len is 3 but the index is 5".
  panic_fmt(vesk::fmt::format_args<"index out of bounds: the len is {} but the index is {}">(len, index),
            location);
}

void assert_failed_inner(AssertKind kind, fmt::DynDebug left, fmt::DynDebug right,
                         const option::Option<fmt::Arguments>& message, const Location& location) {
  // Any kind other than Eq and Ne reads as "matches", so a new AssertKind needs its own case here.
  str::Str op = kind == AssertKind::Eq   ? str::Str("==")
                : kind == AssertKind::Ne ? str::Str("!=")
                                         : str::Str("matches");
  // No else is needed, as panic_fmt does not return. Eq with 1, 2 and the message "sizes" gives
  // "assertion `left == right` failed: sizes", then the lines "  left: 1" and " right: 2"; the
  // uneven indent lines up the colons.
  if (message.is_some()) {
    panic_fmt(vesk::fmt::format_args<"assertion `left {} right` failed: {}\n  left: {:?}\n right: {:?}">(
                  op, message.value(), left, right),
              location);
  }
  panic_fmt(
      vesk::fmt::format_args<"assertion `left {} right` failed\n  left: {:?}\n right: {:?}">(op, left, right),
      location);
}

namespace panic_const {
// Defines one function per fixed text, each passing through panic_fmt and so allowed to unwind.
// The names must match the list in the header, which supplies the noreturn, the export and the
// default location.
#define VESK_PANIC_CONST(name, text) \
  void name(const Location& location) { panic_fmt(fmt::Arguments::new_const(text), location); }
VESK_PANIC_CONST(panic_const_add_overflow, "attempt to add with overflow")
VESK_PANIC_CONST(panic_const_sub_overflow, "attempt to subtract with overflow")
VESK_PANIC_CONST(panic_const_mul_overflow, "attempt to multiply with overflow")
VESK_PANIC_CONST(panic_const_div_overflow, "attempt to divide with overflow")
VESK_PANIC_CONST(panic_const_rem_overflow, "attempt to calculate the remainder with overflow")
VESK_PANIC_CONST(panic_const_neg_overflow, "attempt to negate with overflow")
VESK_PANIC_CONST(panic_const_shr_overflow, "attempt to shift right with overflow")
VESK_PANIC_CONST(panic_const_shl_overflow, "attempt to shift left with overflow")
VESK_PANIC_CONST(panic_const_div_by_zero, "attempt to divide by zero")
VESK_PANIC_CONST(panic_const_rem_by_zero, "attempt to calculate the remainder with a divisor of zero")
VESK_PANIC_CONST(panic_const_coroutine_resumed, "coroutine resumed after completion")
VESK_PANIC_CONST(panic_const_async_fn_resumed, "`async fn` resumed after completion")
VESK_PANIC_CONST(panic_const_async_gen_fn_resumed, "`async gen fn` resumed after completion")
VESK_PANIC_CONST(panic_const_gen_fn_none, "`gen fn` should just keep returning `None` after completion")
VESK_PANIC_CONST(panic_const_coroutine_resumed_panic, "coroutine resumed after panicking")
VESK_PANIC_CONST(panic_const_async_fn_resumed_panic, "`async fn` resumed after panicking")
VESK_PANIC_CONST(panic_const_async_gen_fn_resumed_panic, "`async gen fn` resumed after panicking")
VESK_PANIC_CONST(panic_const_gen_fn_none_panic, "`gen fn` should just keep returning `None` after panicking")
VESK_PANIC_CONST(panic_const_coroutine_resumed_drop, "coroutine resumed after async drop")
VESK_PANIC_CONST(panic_const_async_fn_resumed_drop, "`async fn` resumed after async drop")
VESK_PANIC_CONST(panic_const_async_gen_fn_resumed_drop, "`async gen fn` resumed after async drop")
VESK_PANIC_CONST(panic_const_gen_fn_none_drop, "`gen fn` resumed after async drop")
#undef VESK_PANIC_CONST
}  // namespace panic_const

}  // namespace vesk::core::panicking

namespace vesk::core::fmt {
// Writes the text raw, without the quotes or escapes of a string's Debug form, so the pattern
// Some(_) shows as Some(_).
Result Debug<panicking::AssertMatchesPattern>::fmt(const void* value, Formatter* f) {
  const panicking::AssertMatchesPattern& self = *static_cast<const panicking::AssertMatchesPattern*>(value);
  return f->write_str(self.text);
}
}  // namespace vesk::core::fmt

namespace vesk::core::option {
void unwrap_failed(const panic::Location& location) {
  panicking::panic("called `Option::unwrap()` on a `None` value", location);
}
// The message is the whole panic text; nothing is added to it, unlike the Result form below.
void expect_failed(str::Str message, const panic::Location& location) { panicking::panic(message, location); }
}  // namespace vesk::core::option

namespace vesk::core::result {
// The error comes type-erased, so one function serves every error type. Text "open" and an error
// whose Debug form is Code(2) give "open: Code(2)".
void unwrap_failed(str::Str text, fmt::DynDebug error, const panic::Location& location) {
  panicking::panic_fmt(vesk::fmt::format_args<"{}: {:?}">(text, error), location);
}
}  // namespace vesk::core::result
