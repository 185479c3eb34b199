#include <unistd.h>

#include "vesk/fmt.h"
#include "vesk/rt.h"

int main(int argc, char** argv) {
  return vesk::rt::start(
      [] {
        auto s = vesk::fmt::format<"installed: {:>4}|\n">(42);
        return ::write(1, s.bytes(), s.len()) == static_cast<ssize_t>(s.len()) ? 7 : 1;
      },
      argc, argv);
}
