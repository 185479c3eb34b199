/*
 * Start-up, main and shutdown run in that order, each behind its own catch_unwind. A panic in main
 * becomes exit code 101, while one that escapes start-up, shutdown or the drop of main's payload
 * ends the process. The cleanup sits behind a Once because both the return from main and
 * process::exit reach it.
 */
#include "std/src/rt/rt.h"

#include "std/src/io/stdio/cleanup.h"
#include "std/src/panicking/catch_unwind.h"
#include "std/src/rt/drop_payload.h"
#include "std/src/rt/fatal.h"
#include "std/src/sync/once.h"
#include "std/src/sys/exit/exit.h"
#include "std/src/sys/pal/unix/init.h"
#include "std/src/sys/pal/unix/stack_overflow.h"
#include "std/src/thread/current/id.h"
#include "std/src/thread/main_thread.h"

namespace vesk::std::rt {

namespace {

constinit sync::Once CLEANUP_ONCE;

void init(isize argc, const u8* const* argv, u8 sigpipe) {
  // From here on this thread is "main" when it has no explicit name.
  thread::main_thread::set(thread::current::thread_id_of_current());
  sys::pal::unix::init(argc, argv, sigpipe);
}

}  // namespace

// Moving into a local ends the payload's life inside this call, so a panicking destructor is still
// within the outer barrier of lang_start_internal.
void drop_payload(panic::Payload payload) { panic::Payload dropped(static_cast<panic::Payload&&>(payload)); }

void handle_rt_panic(panic::Payload) { rtabort<fatal::INITIALIZATION_OR_CLEANUP_BUG>(); }

void cleanup() {
  CLEANUP_ONCE.call_once([] {
    io::stdio::cleanup();
    sys::pal::unix::stack_overflow::cleanup();
  });
}

isize lang_start_internal(DynMain main, isize argc, const u8* const* argv, u8 sigpipe) {
  auto started = panicking::catch_unwind([&] { init(argc, argv, sigpipe); });
  if (started.is_err()) handle_rt_panic(static_cast<decltype(started)&&>(started).error());

  // The inner barrier turns main's panic into 101; the outer one is there for a second panic,
  // raised by the payload's destructor.
  auto ran = panicking::catch_unwind([&]() -> i32 {
    auto code = panicking::catch_unwind([&] { return main.vtable->call(main.data); });
    if (code.is_ok()) return code.value();
    drop_payload(static_cast<decltype(code)&&>(code).error());
    return 101;
  });
  // A panic while dropping main's payload: its own payload is leaked.
  if (ran.is_err()) rtabort<fatal::DROP_OF_PANIC_PAYLOAD_PANICKED>();

  auto ended = panicking::catch_unwind([] {
    cleanup();
    sys::exit::unique_thread_exit();
  });
  if (ended.is_err()) handle_rt_panic(static_cast<decltype(ended)&&>(ended).error());
  return ran.value();
}

}  // namespace vesk::std::rt
