// The fault-injection library's own paths that the descriptor tests do not
// take: raw system calls counted as their named call, and results given
// without making the call. Prints each result and errno.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

void show(const char* what, long r) {
  printf("%s %ld %s\n", what, r, r < 0 && errno == EXDEV ? "EXDEV" : "");
}

}  // namespace

int main() {
  show("raw copy_file_range", syscall(SYS_copy_file_range, 5, nullptr, 6, nullptr, 100, 0));
  show("copy_file_range", copy_file_range(5, nullptr, 6, nullptr, 100, 0));
  unsigned char buf[8];
  show("getrandom", syscall(SYS_getrandom, buf, sizeof buf, 0));
  show("getppid", syscall(SYS_getppid) == getppid() ? 1 : 0);
  return 0;
}
