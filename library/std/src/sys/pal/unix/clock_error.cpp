/*
 * Formats a failed clock read directly from its code. Code 0 selects a fixed message, and any
 * other code is looked up as an errno value for its kind name and its text.
 */
#include "std/src/sys/pal/unix/clock_error.h"

#include <errno.h>
#include <string.h>

#include "core/src/fmt/builders/builders.h"
#include "core/src/fmt/formatter.h"
#include "core/src/fmt/num.h"
#include "core/src/fmt/str_debug.h"
#include "core/src/str/str.h"

namespace vesk::core::fmt {

namespace {

// The kind names of the error numbers a clock read can give.
struct KindName {
  Str name;
};

// For the numbers listed, the names match the kinds that decode_error_kind gives.
KindName kind_of(i32 code) {
  switch (code) {
    case EINVAL:
      return {"InvalidInput"};
    case EPERM:
    case EACCES:
      return {"PermissionDenied"};
    case ENOSYS:
      return {"Unsupported"};
    default:
      return {"Uncategorized"};
  }
}

}  // namespace

template <>
struct Debug<KindName> {
  // write_str prints the bare name, so the kind looks like an enum value, without the quotes that
  // a string's Debug form adds.
  static Result fmt(const KindName& self, Formatter& f) { return f.write_str(self.name); }
};

Result Debug<std::sys::pal::unix::time::ClockError>::fmt(const void* value, Formatter* f) {
  const std::sys::pal::unix::time::ClockError& self =
      *static_cast<const std::sys::pal::unix::time::ClockError*>(value);
  if (self.code == 0) {
    KindName kind{"InvalidData"};
    Str message("invalid timestamp");
    return f->debug_struct("Error").field("kind", kind).field("message", message).finish();
  }
  char buf[128];
  // The GNU form returns the text's address, which may be a static string instead of buf, so only
  // the returned pointer is used.
  const char* text = ::strerror_r(self.code, buf, sizeof buf);
  Str message(text, ::strlen(text));
  KindName kind = kind_of(self.code);
  return f->debug_struct("Os")
      .field("code", self.code)
      .field("kind", kind)
      .field("message", message)
      .finish();
}

}  // namespace vesk::core::fmt
