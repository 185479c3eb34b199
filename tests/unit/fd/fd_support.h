// Descriptor facts for the descriptor tests, asked of the kernel directly.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include "core/src/slice/slice.h"
#include "std/src/io/result.h"

namespace vesk_test {

inline bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }
inline bool is_cloexec(int fd) {
  int flags = ::fcntl(fd, F_GETFD);
  return flags != -1 && (flags & FD_CLOEXEC) != 0;
}

// The error number of a failed result; -1 for success or another error.
template <class T>
int os_code_of(const vesk::std::io::Result<T>& r) {
  if (r.is_ok() || r.error().os_code().is_none()) return -1;
  return r.error().os_code().value();
}

inline const vesk::u8* bytes(const char* text) { return reinterpret_cast<const vesk::u8*>(text); }

}  // namespace vesk_test
