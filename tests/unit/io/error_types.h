// Error objects of the tests' own, for io::Error's Custom form: one without a
// source, one that wraps an io::Error and reports it as its source, one with
// its own cause and description, and one that counts its destructions. The
// formatting traits are specialised before anything asks whether a type is
// an error object.
#pragma once

#include "core/src/error/error.h"
#include "core/src/fmt/builders/builders.h"
#include "std/src/io/error/error.h"
#include "vesk/fmt/sink.h"

namespace vesk_test {

using vesk::core::error::DynError;

struct Leaf {
  int code;
};

struct Wrapper {
  vesk::std::io::error::Error inner;
  vesk::core::option::Option<DynError> source() const;
};

struct Described {
  Leaf first;
  Leaf second;
  vesk::core::option::Option<DynError> source() const;
  vesk::core::option::Option<DynError> cause() const;
  vesk::Str description() const { return "described"; }
};

struct Counted {
  int* drops;
  Counted(int* d) : drops(d) {}
  Counted(Counted&& other) : drops(other.drops) { other.drops = nullptr; }
  ~Counted() {
    if (drops != nullptr) ++*drops;
  }
};

}  // namespace vesk_test

namespace vesk::core::fmt {
template <>
struct Display<vesk_test::Leaf> {
  static Result fmt(const vesk_test::Leaf& e, Formatter& f) {
    return vesk::fmt::format_to<"leaf {}">(f, e.code);
  }
};
template <>
struct Debug<vesk_test::Leaf> {
  static Result fmt(const vesk_test::Leaf& e, Formatter& f) {
    return f.debug_struct("Leaf").field("code", e.code).finish();
  }
};
template <>
struct Display<vesk_test::Wrapper> {
  static Result fmt(const vesk_test::Wrapper&, Formatter& f) { return f.pad("wrapper failed"); }
};
template <>
struct Debug<vesk_test::Wrapper> {
  static Result fmt(const vesk_test::Wrapper& e, Formatter& f) {
    return f.debug_struct("Wrapper").field("inner", e.inner).finish();
  }
};
template <>
struct Display<vesk_test::Described> {
  static Result fmt(const vesk_test::Described&, Formatter& f) { return f.write_str("two leaves"); }
};
template <>
struct Debug<vesk_test::Described> {
  static Result fmt(const vesk_test::Described&, Formatter& f) { return f.write_str("Described"); }
};
template <>
struct Display<vesk_test::Counted> {
  static Result fmt(const vesk_test::Counted&, Formatter& f) { return f.write_str("counted"); }
};
template <>
struct Debug<vesk_test::Counted> {
  static Result fmt(const vesk_test::Counted&, Formatter& f) { return f.write_str("Counted"); }
};
}  // namespace vesk::core::fmt

namespace vesk_test {

inline vesk::core::option::Option<DynError> Wrapper::source() const {
  return vesk::core::error::as_dyn_error(inner);
}
inline vesk::core::option::Option<DynError> Described::source() const {
  return vesk::core::error::as_dyn_error(first);
}
inline vesk::core::option::Option<DynError> Described::cause() const {
  return vesk::core::error::as_dyn_error(second);
}

}  // namespace vesk_test
