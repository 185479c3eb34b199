// A first program: enter the runtime, format a line, write it to standard
// output, and return the exit status.
#include <vesk/vesk.h>

#include <string>

using namespace vx;

int main(int argc, char** argv) {
  return start(
      [] {
        std::string name = "Zoë";
        String line = format<"hello, {:>5}! {} + {} = {}\n">(name, 1, 2, 1 + 2);
        return write_fd(1, line).is_ok() ? 0 : 1;
      },
      argc, argv);
}
