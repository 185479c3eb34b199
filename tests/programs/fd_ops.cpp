// Descriptor operations seen from outside the process: run under the
// fault-injection library (support/fault), which logs the calls the library
// hands to the C library, or inspected by an executed child. The first
// argument chooses the scenario; each prints its results on standard output.
//
//   caps FILE      the per-call caps: counts and slice counts handed over
//   cloexec        set_cloexec, try_clone and set_nonblocking, as fcntl/ioctl calls
//   closes         every descriptor the library owns is closed exactly once
//   interrupted    plain reads report EINTR; read_to_end repeats them
//   broken-pipe    a write after the reader is gone, with start-up's SIGPIPE policy
//   inherit        library descriptors, then exec of "list-fds"
//   list-fds       the open descriptors, from /proc/self/fd
//   write-fd       the front end's write_fd through interrupted, short and empty writes
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "core/src/io/borrowed_buf.h"
#include "std/src/io/pipe.h"
#include "std/src/sys/fd/unix.h"
#include "support/fault/control.h"
#include "vesk/fmt/fd.h"
#include "vesk/fmt/format.h"
#include "vesk/rt.h"

namespace {

using vesk::u8;
using vesk::usize;
using vesk::core::io::borrowed_buf::BorrowedBuf;
using vesk::std::io::IoSlice;
using vesk::std::io::IoSliceMut;
using vesk::std::io::pipe::Pipe;
using vesk::std::io::pipe::PipeReader;
using vesk::std::io::pipe::PipeWriter;
using vesk::std::os::fd::BorrowedFd;
using vesk::std::os::fd::OwnedFd;
using vesk::std::sys::fd::unix::FileDesc;

int failed(const char* what) {
  fprintf(stderr, "failed: %s\n", what);
  return 1;
}

template <class T>
std::string show(const vesk::std::io::Result<T>& r) {
  if (r.is_err()) {
    vesk::alloc::string::String s = vesk::fmt::format<"{:?}">(r.error());
    return "err " + std::string(s.as_str().data(), s.len());
  }
  if constexpr (std::is_same_v<T, usize>) return "ok " + std::to_string(r.value());
  return "ok";
}

void arm(const std::string& rules) {
  if (vesk_test::fault_rules(rules.c_str()) < 0) {
    fprintf(stderr, "cannot set the rules %s\n", rules.c_str());
    exit(3);
  }
}

Pipe new_pipe() { return vesk::std::io::pipe::pipe().unwrap(); }

int caps(const char* path) {
  Pipe p = new_pipe();
  int r = p.reader.as_raw_fd(), w = p.writer.as_raw_fd();
  int f_raw = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (f_raw < 0) return failed("open");
  FileDesc f = FileDesc::from_raw_fd(f_raw);
  if (p.writer.write(reinterpret_cast<const u8*>("abcdefghij"), 10).is_err()) return failed("write");

  std::string on_r = ":fd=" + std::to_string(r), on_w = ":fd=" + std::to_string(w),
              on_f = ":fd=" + std::to_string(f_raw);
  // Requests too long for the buffers behind them are cut short by the
  // rules or not made at all; the log keeps what was asked for.
  arm("read" + on_r + ":short=4;readv" + on_r + ";writev" + on_w + ";write" + on_w + ":ret=3;pread64" + on_f +
      ":short=4;pwrite64" + on_f + ":ret=3;preadv64" + on_f + ";pwritev64" + on_f);
  u8 small[16];
  printf("read %s\n", show(p.reader.read(small, 0xFFFFFFFFu)).c_str());
  BorrowedBuf huge = BorrowedBuf::from_uninit(small, 0x90000000u);
  std::string shown = show(p.reader.read_buf(huge.unfilled()));
  printf("read_buf %s filled %zu\n", shown.c_str(), huge.len());
  printf("write %s\n", show(p.writer.write(small, 0x80000005u)).c_str());

  std::vector<u8> bytes(2000, 'v');
  std::vector<IoSlice> out;
  for (u8& b : bytes) out.emplace_back(&b, 1);
  printf("writev %s\n", show(p.writer.write_vectored(out.data(), out.size())).c_str());
  std::vector<u8> back(2000);
  std::vector<IoSliceMut> in;
  for (u8& b : back) in.emplace_back(&b, 1);
  printf("readv %s\n", show(p.reader.read_vectored(in.data(), in.size())).c_str());

  printf("pwrite %s\n", show(f.write_at(small, 0xFFFFFFF0u, 1ull << 33)).c_str());
  printf("pwritev %s\n", show(f.write_vectored_at(out.data(), out.size(), 0)).c_str());
  printf("pread %s\n", show(f.read_at(small, 0xFFFFFFFFu, 0)).c_str());
  BorrowedBuf huge_at = BorrowedBuf::from_uninit(small, 0xA0000000u);
  shown = show(f.read_buf_at(huge_at.unfilled(), 4));
  printf("pread_buf %s filled %zu\n", shown.c_str(), huge_at.len());
  printf("preadv %s\n", show(f.read_vectored_at(in.data(), in.size(), 0)).c_str());
  arm("");
  return 0;
}

int cloexec() {
  Pipe p = new_pipe();
  int r = p.reader.as_raw_fd();
  int plain = ::dup(r);
  if (plain < 0) return failed("dup");
  FileDesc inherited = FileDesc::from_raw_fd(plain);
  printf("fds %d %d\n", r, plain);
  arm("fcntl:fd=" + std::to_string(r) + ";fcntl:fd=" + std::to_string(plain) +
      ";ioctl:fd=" + std::to_string(r));
  printf("set_cloexec flagged %s\n", show(p.reader.as_inner().set_cloexec()).c_str());
  printf("set_cloexec plain %s\n", show(inherited.set_cloexec()).c_str());
  auto clone = p.reader.try_clone();
  printf("try_clone %s\n", show(clone).c_str());
  printf("set_nonblocking %s\n", show(p.reader.as_inner().set_nonblocking(true)).c_str());
  arm("");
  return 0;
}

int closes() {
  arm("close;pipe2");
  std::vector<int> made;
  {
    Pipe p = new_pipe();
    made = {p.reader.as_raw_fd(), p.writer.as_raw_fd()};
    PipeReader moved = std::move(p.reader);
    PipeReader again = std::move(moved);
    auto clone = again.try_clone().unwrap();
    made.push_back(clone.as_raw_fd());
    FileDesc desc(std::move(clone).into_owned_fd());
    OwnedFd owned = std::move(desc).into_inner();
    // Taken out: the library does not close it; the program does, once.
    int raw = std::move(p.writer).into_raw_fd();
    printf("taken %d\n", raw);
    ::close(raw);
  }
  printf("made");
  for (int fd : made) printf(" %d", fd);
  printf("\n");
  arm("");
  return 0;
}

int interrupted() {
  Pipe p = new_pipe();
  std::string on_r = ":fd=" + std::to_string(p.reader.as_raw_fd());
  if (p.writer.write(reinterpret_cast<const u8*>("0123456789"), 10).is_err()) return failed("write");
  { PipeWriter gone = std::move(p.writer); }
  arm("read" + on_r + ":nth=1:errno=EINTR");
  u8 buf[4];
  printf("read %s\n", show(p.reader.read(buf, sizeof buf)).c_str());
  arm("read" + on_r + ":nth=1:errno=EINTR;read" + on_r + ":nth=2:errno=EINTR;read" + on_r +
      ":nth=4:errno=EINTR");
  vesk::alloc::vec::Vec<u8> all;
  auto n = p.reader.read_to_end(all);
  arm("");
  printf("read_to_end %s \"%.*s\"\n", show(n).c_str(), static_cast<int>(all.len()),
         reinterpret_cast<const char*>(all.data()));
  return 0;
}

int broken_pipe() {
  Pipe p = new_pipe();
  { PipeReader gone = std::move(p.reader); }
  auto w = p.writer.write(reinterpret_cast<const u8*>("lost"), 4);
  printf("write %s\n", show(w).c_str());
  if (w.is_err()) {
    vesk::alloc::string::String s = vesk::fmt::format<"{:?} {}">(w.error().kind(), w.error().kind());
    printf("kind %.*s\n", static_cast<int>(s.len()), s.as_str().data());
  }
  return 0;
}

int write_fd() {
  Pipe p = new_pipe();
  std::string on_w = ":fd=" + std::to_string(p.writer.as_raw_fd());
  arm("write" + on_w + ":nth=1:errno=EINTR;write" + on_w + ":nth=2:short=2;write" + on_w + ":nth=4:ret=0");
  printf("all %s\n", show(vesk::fmt::write_fd(p.writer.as_fd(), vesk::Str("abcdef"))).c_str());
  printf("none taken %s\n", show(vesk::fmt::write_fd(p.writer.as_fd(), vesk::Str("xyz"))).c_str());
  arm("");
  { PipeWriter gone = std::move(p.writer); }
  vesk::alloc::vec::Vec<u8> got;
  (void)p.reader.read_to_end(got);
  printf("read \"%.*s\"\n", static_cast<int>(got.len()), reinterpret_cast<const char*>(got.data()));
  return 0;
}

int list_fds() {
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return failed("opendir");
  printf("open");
  while (dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    int fd = atoi(e->d_name);
    if (fd != dirfd(dir)) printf(" %d", fd);
  }
  printf("\n");
  ::closedir(dir);
  return 0;
}

int inherit(const char* self) {
  Pipe p = new_pipe();
  std::vector<int> made = {p.reader.as_raw_fd(), p.writer.as_raw_fd()};
  auto reader2 = p.reader.try_clone().unwrap();
  auto writer2 = p.writer.try_clone().unwrap();
  OwnedFd from_zero = BorrowedFd::borrow_raw(0).try_clone_to_owned().unwrap();
  FileDesc dup = p.reader.as_inner().duplicate().unwrap();
  for (int fd : {reader2.as_raw_fd(), writer2.as_raw_fd(), from_zero.as_raw_fd(), dup.as_raw_fd()})
    made.push_back(fd);
  // Made by the program itself without close-on-exec: the child must see
  // it, or the listing proves nothing.
  int control = ::dup(0);
  printf("made");
  for (int fd : made) printf(" %d%s", fd, (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0 ? "" : "(inheritable)");
  printf("\ncontrol %d\n", control);
  fflush(stdout);
  ::execl(self, self, "list-fds", static_cast<char*>(nullptr));
  return failed("exec");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string what = argv[1];
  const char* extra = argc > 2 ? argv[2] : "";
  const char* self = argv[0];
  return vesk::rt::start(
      [&]() -> int {
        int rc = 2;
        if (what == "caps") rc = caps(extra);
        if (what == "cloexec") rc = cloexec();
        if (what == "closes") rc = closes();
        if (what == "interrupted") rc = interrupted();
        if (what == "broken-pipe") rc = broken_pipe();
        if (what == "inherit") rc = inherit(self);
        if (what == "list-fds") rc = list_fds();
        if (what == "write-fd") rc = write_fd();
        fflush(stdout);
        return rc;
      },
      argc, argv);
}
