/*
 * Creates a pipe and wraps each raw end in its own type, so that reading and writing cannot be
 * mixed up. Debug output nests the descriptor's own form inside the type's name.
 */
#include "std/src/io/pipe.h"

#include "core/src/fmt/builders/builders.h"
#include "std/src/sys/pipe/unix.h"

namespace vesk::std::io::pipe {

Result<Pipe> pipe() {
  // On failure VESK_TRY returns the error from here, before either end is built.
  sys::pipe::unix::PipeFds fds = VESK_TRY(sys::pipe::unix::pipe());
  // The casts move each descriptor, leaving one owner to close it.
  return Ok(
      Pipe{PipeReader(static_cast<FileDesc&&>(fds.read)), PipeWriter(static_cast<FileDesc&&>(fds.write))});
}

}  // namespace vesk::std::io::pipe

namespace vesk::core::fmt {

Result Debug<std::io::pipe::PipeReader>::fmt(const void* value, Formatter* f) {
  const auto& self = *static_cast<const std::io::pipe::PipeReader*>(value);
  return f->debug_tuple("PipeReader").field(self.as_inner()).finish();
}

Result Debug<std::io::pipe::PipeWriter>::fmt(const void* value, Formatter* f) {
  const auto& self = *static_cast<const std::io::pipe::PipeWriter*>(value);
  return f->debug_tuple("PipeWriter").field(self.as_inner()).finish();
}

}  // namespace vesk::core::fmt
