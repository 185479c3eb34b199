// Formatting into a sink of one's own: a buffer, a log, a socket.
//
//   struct Buffer {
//     char data[64];
//     vx::usize len = 0;
//     bool write_str(vx::Str text) {              // false: the text did not fit
//       if (text.len() > sizeof data - len) return false;
//       memcpy(data + len, text.data(), text.len());
//       len += text.len();
//       return true;
//     }
//   };
//   Buffer b;
//   vx::format_to<"{} + {} = {}">(b, 1, 2, 3);   // vx::FmtResult::Ok
//
// A sink is any object with a member write_str(Str) that appends the text and
// returns bool (true when it took the text) or core::fmt::Result (Ok, Err).
// It may also have write_char(char32_t) and write_fmt(core::fmt::Arguments)
// with the same result; without them a character is encoded as UTF-8 and
// passed to write_str, and a template runs piece by piece into write_str.
// The texts are UTF-8. A String is a sink (it never refuses), and so is the
// Formatter that a Display implementation gets.
//
// How the library sees a sink (core::fmt::Write, core/src/fmt/write.h): a
// two-word reference, DynWrite, to the object and a table of operations,
// after the common three-word header (drop, size, alignment): write_str,
// write_char, write_fmt, each taking the object's address first and
// returning the result byte (0 success, 1 the sink refused). The engine
// calls write_str once per literal piece of the template and once or more
// per placeholder, and stops at the first refusal; nothing written is taken
// back. format_to and write_fmt build that table for the sink's type.
#pragma once

#include <type_traits>

#include "core/src/fmt/arguments.h"
#include "core/src/fmt/result.h"
#include "core/src/fmt/write.h"
#include "core/src/str/str.h"
#include "vesk/fmt/fixed_string.h"
#include "vesk/fmt/format_args.h"

namespace vesk::fmt {

namespace detail {

template <class T>
concept BoolSink = requires(T& t, Str s) {
  requires ::std::is_same_v<decltype(t.write_str(s)), bool>;
};

inline core::fmt::Result result_of(bool ok) { return ok ? core::fmt::Result::Ok : core::fmt::Result::Err; }

// A sink whose operations answer true or false, seen as core::fmt::Write.
template <BoolSink T>
struct BoolSinkAdapter {
  T& sink;
  core::fmt::Result write_str(Str text) { return result_of(sink.write_str(text)); }
  core::fmt::Result write_char(char32_t c) requires requires { sink.write_char(c); }
  { return result_of(sink.write_char(c)); }
};

}  // namespace detail

// What format_to and write_fmt accept.
template <class T>
concept Sink = core::fmt::Write<T> || detail::BoolSink<T>;

// Runs Arguments (from format_args, or a Display implementation's) into the
// sink; Err when the sink refused a piece or a formatting function failed.
template <Sink T>
core::fmt::Result write_fmt(T& sink, core::fmt::Arguments args) {
  if constexpr (::std::is_same_v<::std::remove_cv_t<T>, core::fmt::DynWrite>) {
    return core::fmt::write(sink, args);
  } else if constexpr (core::fmt::Write<T>) {
    return core::fmt::write(core::fmt::as_dyn_write(sink), args);
  } else {
    detail::BoolSinkAdapter<T> adapter{sink};
    return core::fmt::write(core::fmt::as_dyn_write(adapter), args);
  }
}

// Formats into the sink; the format strings are those of format_args.
template <FixedString S, Sink T, class... A>
core::fmt::Result format_to(T& sink, const A&... args) {
  return write_fmt(sink, format_args<S>(args...));
}

}  // namespace vesk::fmt
