/*
 * Builds a String from a prepared template and its arguments. A template that reduces to plain
 * text is copied directly; otherwise the formatting engine runs and appends its pieces through a
 * sink to one growing string.
 */
#include "alloc/src/fmt/format.h"

#include "core/src/fmt/write.h"
#include "core/src/result/unwrap_failed.h"

namespace vesk::alloc::fmt {

namespace {

// The string as the engine's sink, with the appends inlined into the sink's
// table entries.
struct StringSink {
  string::String* s;
  core::fmt::Result write_str(Str text) {
    s->push_str(text);
    return core::fmt::Result::Ok;
  }
  core::fmt::Result write_char(char32_t c) {
    s->push(c);
    return core::fmt::Result::Ok;
  }
};

}  // namespace

string::String format(core::fmt::Arguments args) {
  auto text = args.as_str();
  if (text.is_some()) return string::String::from(text.value());
  return format::format_inner(args);
}

string::String format::format_inner(core::fmt::Arguments args) {
  string::String s = string::String::with_capacity(args.estimated_capacity());
  StringSink sink{&s};
  // Both sink methods return Ok, so an error here comes from the formatting code of an argument,
  // not from the string.
  if (core::fmt::is_err(core::fmt::write(core::fmt::as_dyn_write(sink), args))) {
    static constexpr core::panic::Location location{"library/alloc/src/fmt.vk", 655, 14};
    core::result::unwrap_failed(
        "a formatting trait implementation returned an error when the underlying stream did not",
        core::fmt::as_dyn_debug(core::fmt::Error{}), location);
  }
  return s;
}

}  // namespace vesk::alloc::fmt
