/*
 * Writes bytes and formatted text straight to descriptor 2. write makes one system call, write_all
 * repeats it until nothing is left, and write_fmt has the formatting engine push its text through
 * Adapter into write_all. The engine's own result does not carry the I/O error, so Adapter keeps
 * that error aside for write_fmt to return.
 */
#include "std/src/sys/stdio/unix/stderr.h"

#include <unistd.h>

#include "core/src/char/methods.h"
#include "core/src/fmt/write.h"
#include "core/src/panicking/panicking.h"
#include "std/src/io/error/predefined.h"

namespace vesk::std::sys::stdio::unix {

namespace {

using ::vesk::std::io::error::Error;

// Every write is capped at isize::MAX bytes.
constexpr usize WRITE_LIMIT = 0x7FFFFFFF;

// The formatting engine's sink: keeps the error of the write that failed.
struct Adapter {
  Stderr* inner;
  core::option::Option<Error> error;

  core::fmt::Result write_str(Str text) { return put(text.bytes(), text.len()); }
  core::fmt::Result write_char(char32_t c) {
    // A character takes at most four bytes in UTF-8; the encoder's return value is the length
    // written.
    u8 buf[4];
    return put(buf, core::char_::encode_utf8_raw(static_cast<u32>(c), buf));
  }
  core::fmt::Result put(const u8* bytes, usize len) {
    ::vesk::std::io::Result<Unit> r = inner->write_all(bytes, len);
    if (r.is_ok()) return core::fmt::Result::Ok;
    error = static_cast<::vesk::std::io::Result<Unit>&&>(r).error();
    return core::fmt::Result::Err;
  }
};

}  // namespace

::vesk::std::io::Result<usize> Stderr::write(const u8* bytes, usize len) {
  ssize_t n = ::write(STDERR_FILENO, bytes, len < WRITE_LIMIT ? len : WRITE_LIMIT);
  if (n < 0) return Err(Error::from_current_errno());
  return Ok(static_cast<usize>(n));
}

::vesk::std::io::Result<Unit> Stderr::write_all(const u8* bytes, usize len) {
  while (len > 0) {
    ::vesk::std::io::Result<usize> r = write(bytes, len);
    if (r.is_err()) {
      // Neither bytes nor len has moved, so the same remainder is tried again.
      if (r.error().is_interrupted()) continue;
      return Err(static_cast<::vesk::std::io::Result<usize>&&>(r).error());
    }
    // Without this check a write that makes no progress would repeat forever.
    if (r.value() == 0) return Err(Error(::vesk::std::io::error::WRITE_ALL_EOF));
    bytes += r.value();
    len -= r.value();
  }
  return Ok();
}

::vesk::std::io::Result<Unit> Stderr::write_fmt(core::fmt::Arguments args) {
  Adapter a{this, core::option::None};
  // The engine's result decides first, so an error stored in the adapter is dropped if formatting
  // still reports success.
  if (!core::fmt::is_err(core::fmt::write(core::fmt::as_dyn_write(a), args))) return Ok();
  if (a.error.is_some()) return Err(static_cast<core::option::Option<Error>&&>(a.error).value());
  core::panicking::panic(
      "a formatting trait implementation returned an error when the underlying stream did not");
}

}  // namespace vesk::std::sys::stdio::unix
