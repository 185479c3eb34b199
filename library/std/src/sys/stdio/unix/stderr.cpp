#include "std/src/sys/stdio/unix/stderr.h"

#include <errno.h>
#include <unistd.h>

#include "core/src/fmt/write.h"

namespace vesk::std::sys::stdio::unix {

namespace {

// Every write is capped at isize::MAX bytes.
constexpr usize WRITE_LIMIT = 0x7FFFFFFF;

struct Adapter {
  Stderr* inner;
  bool failed = false;
  core::fmt::Result write_str(Str text) {
    if (inner->write_all(text.bytes(), text.len())) return core::fmt::Result::Ok;
    failed = true;
    return core::fmt::Result::Err;
  }
};

}  // namespace

bool Stderr::write_all(const u8* bytes, usize len) {
  while (len > 0) {
    ssize_t n = ::write(STDERR_FILENO, bytes, len < WRITE_LIMIT ? len : WRITE_LIMIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    bytes += n;
    len -= static_cast<usize>(n);
  }
  return true;
}

bool Stderr::write_fmt(core::fmt::Arguments args) {
  Adapter a{this};
  auto r = core::fmt::write(core::fmt::as_dyn_write(a), args);
  return !core::fmt::is_err(r) && !a.failed;
}

}  // namespace vesk::std::sys::stdio::unix
