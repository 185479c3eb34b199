/*
 * Runs the platform's start-up steps in a fixed order: standard descriptors, the SIGPIPE
 * disposition, the stack-overflow step, then the argument vector. The descriptor check asks poll
 * about 0, 1 and 2 in one call and falls back to one fcntl per descriptor when poll cannot serve.
 * The policy byte settles both the signal disposition and a process-wide flag that
 * sigpipe_policy_explicit reads later.
 */
#include "std/src/sys/pal/unix/init.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include "core/src/sync/atomic.h"

#include "core/src/panicking/panicking.h"
#include "std/src/rt/fatal.h"
#include "std/src/sys/args/unix/imp.h"
#include "std/src/sys/pal/unix/stack_overflow.h"

namespace vesk::std::sys::pal::unix {

namespace {

constinit core::sync::atomic::Atomic<bool> SIGPIPE_POLICY_EXPLICIT{false};

// Reopens a closed standard descriptor. open64 and dup return the lowest free
// descriptor and descriptors are handled in ascending order, so each closed one
// is filled by its own reopen.
void reopen(int* devnull) {
  // The first reopen leaves its descriptor in *devnull and later ones duplicate it; a failed dup
  // falls back to a fresh open. With 0 and 2 closed, open returns 0 and dup(0) returns 2.
  if (*devnull >= 0 && ::dup(*devnull) >= 0) return;
  *devnull = ::open("/dev/null", O_RDWR, 0);
  if (*devnull < 0) ::abort();
}

}  // namespace

void sanitize_standard_fds() {
  int devnull = -1;
  struct pollfd fds[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  for (;;) {
    if (::poll(fds, 3, 0) != -1) {
      for (const pollfd& p : fds)
        if (p.revents & POLLNVAL) reopen(&devnull);
      return;
    }
    int e = errno;
    if (e == EINTR) continue;
    // poll itself can be refused, for example with EINVAL under a descriptor limit below 3, so
    // these errors lead to the fcntl loop instead of ending the process.
    if (e == EINVAL || e == EAGAIN || e == ENOMEM) break;
    ::abort();
  }
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) reopen(&devnull);
}

void reset_sigpipe(u8 policy) {
  void (*handler)(int) = SIG_DFL;
  bool set_handler = true;
  bool explicit_policy = true;
  switch (policy) {
    case sigpipe::DEFAULT:
      handler = SIG_IGN;
      // The signal is ignored as under IGNORE, but the flag stays false because this policy does
      // not count as the program's own choice.
      explicit_policy = false;
      break;
    case sigpipe::INHERIT:
      set_handler = false;
      break;
    case sigpipe::IGNORE:
      handler = SIG_IGN;
      break;
    case sigpipe::DEFAULT_ACTION:
      handler = SIG_DFL;
      break;
    default: {
      static constexpr core::panic::Location location{"library/std/src/sys/pal/unix/mod.vk", 175, 22};
      core::panicking::panic("internal error: entered unreachable code", location);
    }
  }
  if (set_handler && ::signal(SIGPIPE, handler) == SIG_ERR) rt::rtabort<rt::fatal::SIGPIPE_ASSERTION>();
  if (explicit_policy) SIGPIPE_POLICY_EXPLICIT.store(true, ::std::memory_order_relaxed);
}

bool sigpipe_policy_explicit() { return SIGPIPE_POLICY_EXPLICIT.load(::std::memory_order_relaxed); }

void init(isize argc, const u8* const* argv, u8 sigpipe_policy) {
  sanitize_standard_fds();
  reset_sigpipe(sigpipe_policy);
  stack_overflow::init();
  args::unix::imp::init(argc, argv);
}

}  // namespace vesk::std::sys::pal::unix
