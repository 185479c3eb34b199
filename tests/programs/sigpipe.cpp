// Starts with the SIGPIPE policy byte given as the first argument and prints the
// disposition main then sees: "ignore", "default" or "handler". With a second
// argument "handler" a handler of its own is installed before start-up.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vesk/rt.h"

namespace {

void own_handler(int) {}

const char* disposition() {
  struct sigaction old;
  memset(&old, 0, sizeof old);
  if (sigaction(SIGPIPE, nullptr, &old) != 0) return "error";
  if (old.sa_handler == SIG_IGN) return "ignore";
  if (old.sa_handler == SIG_DFL) return "default";
  if (old.sa_handler == own_handler) return "handler";
  return "other";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (argc > 2 && strcmp(argv[2], "handler") == 0) signal(SIGPIPE, own_handler);
  auto policy = static_cast<vesk::rt::SigPipe>(atoi(argv[1]));
  return vesk::rt::start(
      [] {
        printf("main ran: %s\n", disposition());
        return fflush(stdout) == 0 ? 0 : 1;
      },
      argc, argv, policy);
}
