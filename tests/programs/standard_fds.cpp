// Reports descriptors 0 to 2 as start-up left them. Descriptors 1 and 2 may be
// /dev/null in here, so the report goes to the file named by the first
// argument. With a second argument N, O_APPEND is then set on descriptor N and
// the report says which descriptors see it (those sharing N's open file).
//
// poll is defined here, so it takes the place of the C library's for the
// runtime's call: with VESK_TEST_POLL_ERRNO=<errno> set, its first
// VESK_TEST_POLL_FAILURES (default 1) calls fail with that errno.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "vesk/rt.h"

namespace {
int poll_calls = 0;
}  // namespace

extern "C" int poll(struct pollfd* fds, unsigned long nfds, int timeout) {
  ++poll_calls;
  const char* fail_errno = getenv("VESK_TEST_POLL_ERRNO");
  if (fail_errno != nullptr) {
    const char* failures = getenv("VESK_TEST_POLL_FAILURES");
    if (poll_calls <= (failures != nullptr ? atoi(failures) : 1)) {
      errno = atoi(fail_errno);
      return -1;
    }
  }
  return static_cast<int>(syscall(SYS_poll, fds, nfds, timeout));
}

namespace {

void report_fd(FILE* out, int fd) {
  struct stat st;
  int fd_flags = fcntl(fd, F_GETFD);
  int fl_flags = fcntl(fd, F_GETFL);
  if (fd_flags < 0 || fl_flags < 0 || fstat(fd, &st) != 0) {
    fprintf(out, "fd %d closed\n", fd);
    return;
  }
  fprintf(out, "fd %d dev %llu ino %llu fifo %d chr %d rdwr %d cloexec %d\n", fd,
          static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
          S_ISFIFO(st.st_mode) ? 1 : 0, S_ISCHR(st.st_mode) ? 1 : 0, (fl_flags & O_ACCMODE) == O_RDWR ? 1 : 0,
          (fd_flags & FD_CLOEXEC) != 0 ? 1 : 0);
}

int run(int argc, char** argv) {
  if (argc < 2) return 2;
  // Taken before opening the report, which would otherwise fill a closed slot.
  int calls = poll_calls;
  FILE* out = fopen(argv[1], "w");
  if (out == nullptr) return 3;
  // The report's own descriptor is the lowest free one: above 2 when all three
  // standard descriptors are open.
  fprintf(out, "report fd %d\npoll calls %d\n", fileno(out), calls);
  for (int fd = 0; fd <= 2; ++fd) report_fd(out, fd);
  if (argc > 2) {
    int target = atoi(argv[2]);
    int flags = fcntl(target, F_GETFL);
    if (flags < 0 || fcntl(target, F_SETFL, flags | O_APPEND) != 0) return 4;
    for (int fd = 0; fd <= 2; ++fd) {
      int now = fcntl(fd, F_GETFL);
      fprintf(out, "append %d %d\n", fd, now >= 0 && (now & O_APPEND) != 0 ? 1 : 0);
    }
  }
  return fclose(out) == 0 ? 0 : 5;
}

}  // namespace

int main(int argc, char** argv) {
  return vesk::rt::start([&] { return run(argc, argv); }, argc, argv);
}
