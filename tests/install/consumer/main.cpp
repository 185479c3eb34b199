// A user's program: the umbrella header, the C library's and C++'s own
// headers beside it (none of them may be shadowed by a public header of the
// same name), and the front end's names brought in with a using-directive.
#include <vesk/vesk.h>

#include <memory.h>
#include <time.h>
#include <unistd.h>

#include <string>

using namespace vx;

// What the package's usage requirements must have brought.
static_assert(__cplusplus >= 202002L, "C++20");
static_assert(sizeof(void*) == 4, "32-bit x86");
static_assert(sizeof(off_t) == 8 && sizeof(time_t) == 8, "64-bit file offsets and time");
#if !defined(__SSE2_MATH__) || defined(__x86_64__)
#error "i686 with SSE2 arithmetic"
#endif

int main(int argc, char** argv) {
  return start(
      [] {
        std::string label = "installed";
        String s = format<"{}: {:>4}|\n">(label, 42);
        return write_fd(1, s).is_ok() ? 7 : 1;
      },
      argc, argv);
}
