#include <time.h>
#include <unistd.h>

#include "vesk/fmt.h"
#include "vesk/rt.h"

// What the package's usage requirements must have brought.
static_assert(__cplusplus >= 202002L, "C++20");
static_assert(sizeof(void*) == 4, "32-bit x86");
static_assert(sizeof(off_t) == 8 && sizeof(time_t) == 8, "64-bit file offsets and time");
#if !defined(__SSE2_MATH__) || defined(__x86_64__)
#error "i686 with SSE2 arithmetic"
#endif

int main(int argc, char** argv) {
  return vesk::rt::start(
      [] {
        auto s = vesk::fmt::format<"installed: {:>4}|\n">(42);
        return ::write(1, s.bytes(), s.len()) == static_cast<ssize_t>(s.len()) ? 7 : 1;
      },
      argc, argv);
}
