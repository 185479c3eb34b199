// The fatal runtime error: "fatal runtime error: {message}, aborting\n" on the
// raw standard-error writer (write errors ignored), then abort. A message
// without arguments is one whole literal, written in one write; a message with
// an argument is a template with one placeholder.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/arguments.h"
#include "vesk/fmt/format_args.h"

namespace vesk::std::rt {

// Writes the complete text and aborts.
[[noreturn]] VESK_EXPORT void fatal_runtime_error(core::fmt::Arguments text);

namespace detail {
template <vesk::fmt::FixedString Message>
inline constexpr auto fatal_text = vesk::fmt::concat<"fatal runtime error: ", Message, ", aborting\n">();
}  // namespace detail

// A fatal runtime error with a fixed message.
template <vesk::fmt::FixedString Message>
[[noreturn]] void rtabort() {
  constexpr const auto& text = detail::fatal_text<Message>;
  fatal_runtime_error(core::fmt::Arguments::new_const(Str(text.data, text.size)));
}

// A fatal runtime error whose message is a template with one placeholder.
template <vesk::fmt::FixedString Template, class A>
[[noreturn]] void rtabort(const A& argument) {
  fatal_runtime_error(vesk::fmt::format_args<detail::fatal_text<Template>>(argument));
}

// The messages of the whole runtime.
namespace fatal {
inline constexpr vesk::fmt::FixedString INITIALIZATION_OR_CLEANUP_BUG = "initialization or cleanup bug";
inline constexpr vesk::fmt::FixedString DROP_OF_PANIC_PAYLOAD_PANICKED = "drop of the panic payload panicked";
inline constexpr vesk::fmt::FixedString SIGPIPE_ASSERTION =
    "assertion failed: signal(SIGPIPE, handler) != SIG_ERR";
inline constexpr vesk::fmt::FixedString FAILED_TO_INITIATE_PANIC = "failed to initiate panic, error {}";
inline constexpr vesk::fmt::FixedString PANICS_MUST_BE_RETHROWN = "Vesk panics must be rethrown";
inline constexpr vesk::fmt::FixedString CANNOT_CATCH_FOREIGN_EXCEPTIONS =
    "Vesk cannot catch foreign exceptions";
inline constexpr vesk::fmt::FixedString STACK_OVERFLOW = "stack overflow";
inline constexpr vesk::fmt::FixedString SIGSEGV_IN_STACK_OVERFLOW_INFO =
    "a thread received SIGSEGV while modifying its stack overflow information";
inline constexpr vesk::fmt::FixedString IRRECOVERABLE_SYNC_ERROR =
    "an irrecoverable error occurred while synchronizing threads";
inline constexpr vesk::fmt::FixedString CURRENT_THREAD_ALREADY_SET =
    "current thread handle already set during thread spawn";
inline constexpr vesk::fmt::FixedString INIT_CURRENT_REENTRANT =
    "init_current() was re-entrant, which indicates a bug in the Vesk threading implementation";
inline constexpr vesk::fmt::FixedString THREAD_LOCAL_PANICKED_ON_DROP = "thread local panicked on drop";
inline constexpr vesk::fmt::FixedString SYSTEM_ALLOCATOR_TLS =
    "the System allocator may not use TLS with destructors";
inline constexpr vesk::fmt::FixedString OUT_OF_TLS_KEYS = "out of TLS keys";
inline constexpr vesk::fmt::FixedString TLS_KEY_SENTINEL = "assertion failed: key as usize != KEY_SENTVAL";
inline constexpr vesk::fmt::FixedString PARENT_COMMUNICATION_FAILED =
    "failed to communicate with parent process. {}";
inline constexpr vesk::fmt::FixedString SPAWN_WRITE_ASSERTION =
    "assertion failed: output.write(&bytes).is_ok()";
}  // namespace fatal

}  // namespace vesk::std::rt
