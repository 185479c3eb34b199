// io::Error: the error of every operation that touches the operating system,
// two words (see repr_unpacked.h). It is an error number of the C library
// (Os), a bare kind (Kind), a predefined record (StaticMessage) or a heap
// record owning an error object (Custom). Only Custom allocates, and only
// Custom frees anything when dropped.
//
//   Error::from_os_code(ENOENT)                 Os(2), kind NotFound
//   Error::from_current_errno()                 Os(errno), right after a failed call
//   Error(ErrorKind::WriteZero)                 Kind(WriteZero)
//   Error(READ_EXACT_EOF)                       a predefined record (predefined.h)
//   Error::new_(ErrorKind::Other, "text")       Custom, over a StringError
//   Error::new_(ErrorKind::Other, my_error)     Custom, over any error object
//
// The value is move-only, since a Custom one owns its record; the others
// hold no resource and a move copies their two words. A moved-from error is
// Kind(Uncategorized). Display prints "{message} (os error {code})" for Os,
// the kind's description for Kind, the padded message for StaticMessage and
// the object's own Display for Custom; Debug prints `Os { code, kind,
// message }`, `Kind(..)`, `Error { kind, message }` or `Custom { kind, error }`.
#pragma once

#include <type_traits>

#include "alloc/src/boxed/dyn_error.h"
#include "alloc/src/string/string.h"
#include "core/src/error/error.h"
#include "core/src/export.h"
#include "core/src/fmt/traits.h"
#include "core/src/io/error/error_kind.h"
#include "core/src/num/error.h"
#include "core/src/option/option.h"
#include "std/src/io/error/custom.h"
#include "std/src/io/error/repr_unpacked.h"
#include "std/src/io/error/static_message.h"

namespace vesk::std::io::error {

using core::io::error::ErrorKind;

// An error object that Error::new_ boxes as it is; texts become a StringError.
template <class E>
concept BoxedAsItIs = core::error::ErrorObject<E> && !::std::is_convertible_v<E, Str> &&
                      !::std::is_same_v<E, ::vesk::alloc::string::String>;

class VESK_EXPORT Error {
 public:
  using Repr = repr_unpacked::Repr;
  using Tag = repr_unpacked::Tag;

  // Os(code). Any value is kept as given: 0 and negative numbers too.
  static constexpr Error from_os_code(RawOsError code) { return Error(Repr::os(code)); }
  // Os with the calling thread's errno. Call it right after the failing call,
  // before anything else can change errno.
  static Error from_current_errno();

  // Kind(kind).
  constexpr Error(ErrorKind kind) : repr_(Repr::simple(kind)) {}
  // StaticMessage over `message`, which must live for the whole program (a
  // predefined error, or a constexpr record of one's own). Two word stores.
  constexpr Error(const StaticMessage& message) : repr_(Repr::static_message(&message)) {}
  Error(const StaticMessage&&) = delete;

  // Custom over a StringError holding a copy of `text` (no allocation for the
  // text when it is empty).
  static Error new_(ErrorKind kind, Str text);
  // Custom over a StringError that takes the string over.
  static Error new_(ErrorKind kind, ::vesk::alloc::string::String text);
  // Custom over the boxed conversion error.
  static Error new_(ErrorKind kind, core::num::error::TryFromIntError error);
  // Custom over any error object (core/src/error/error.h), moved to the heap.
  template <class E>
  requires BoxedAsItIs<::std::remove_cvref_t<E>>
  static Error new_(ErrorKind kind, E&& error) {
    return _new(kind, ::vesk::alloc::boxed::box_error(static_cast<E&&>(error)));
  }
  // Custom over a boxed error object: allocates the 12-byte record. When that
  // fails the object is dropped first, then the allocation-error handler
  // ends the process.
  static Error _new(ErrorKind kind, ::vesk::alloc::boxed::BoxDynError error);

  constexpr Error(Error&& other) : repr_(other.repr_) { other.repr_ = moved_from(); }
  constexpr Error& operator=(Error&& other) {
    if (this != &other) {
      Repr old = repr_;
      repr_ = other.repr_;
      other.repr_ = moved_from();
      if (old.tag == Tag::Custom) drop_custom(old.payload.custom);
    }
    return *this;
  }
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  // A Custom error runs the object's destructor and frees the object's block
  // and then the record, both also when the destructor panics.
  constexpr ~Error() noexcept(false) {
    if (repr_.tag == Tag::Custom) drop_custom(repr_.payload.custom);
  }

  // Os: the kind of the error number (sys::io::error::unix::decode_error_kind);
  // otherwise the kind it was made with.
  ErrorKind kind() const;
  // The error number of an Os error; None for the other three, whatever
  // their kind.
  constexpr core::option::Option<RawOsError> os_code() const {
    if (repr_.tag != Tag::Os) return core::option::None;
    return repr_.payload.code;
  }
  // Whether kind() is Interrupted, without classifying the number.
  bool is_interrupted() const;

  // What the object of a Custom error gives for its own source() and
  // cause(); None for the other three.
  core::option::Option<core::error::DynError> source() const;
  core::option::Option<core::error::DynError> cause() const;
  // The kind's description (Os, Kind), the message (StaticMessage), or the
  // object's description (Custom).
  Str description() const;

  constexpr const Repr& repr() const { return repr_; }

 private:
  static constexpr Repr moved_from() { return Repr::simple(ErrorKind::Uncategorized); }

  explicit constexpr Error(Repr repr) : repr_(repr) {}
  static void drop_custom(Custom* custom);

  Repr repr_;
};

static_assert(sizeof(Error) == 8 && alignof(Error) == 4);

}  // namespace vesk::std::io::error

namespace vesk::core::fmt {
template <>
struct Display<::vesk::std::io::error::Error> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::std::io::error::Error& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Debug<::vesk::std::io::error::Error> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const ::vesk::std::io::error::Error& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
