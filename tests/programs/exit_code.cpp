// Returns the exit code given as its first argument through the runtime.
#include <stdlib.h>

#include "vesk/rt.h"

int main(int argc, char** argv) {
  int code = argc > 1 ? atoi(argv[1]) : 0;
  return vesk::rt::start([code] { return code; }, argc, argv);
}
