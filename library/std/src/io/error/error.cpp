/*
 * Builds, inspects and destroys io errors. The new_ overloads here box their object and hand it to
 * _new, which places it in a heap record owned by the returned Error; drop_custom later undoes
 * that. The accessors switch on the tag, which decides the payload member that may be read.
 */
#include "std/src/io/error/error.h"

#include <new>

#include "alloc/src/alloc/global.h"
#include "alloc/src/boxed/string_error.h"
#include "std/src/sys/io/error/unix.h"

namespace vesk::std::io::error {

namespace {

// Allocation and release must use the same layout, so both take it from here.
constexpr core::alloc::Layout CUSTOM_LAYOUT{sizeof(Custom), alignof(Custom)};

}  // namespace

Error Error::from_current_errno() { return from_os_code(sys::io::error::unix::current_errno()); }

Error Error::new_(ErrorKind kind, Str text) { return new_(kind, ::vesk::alloc::string::String::from(text)); }

Error Error::new_(ErrorKind kind, ::vesk::alloc::string::String text) {
  return _new(kind, ::vesk::alloc::boxed::box_error(::vesk::alloc::boxed::StringError{
                        static_cast<::vesk::alloc::string::String&&>(text)}));
}

Error Error::new_(ErrorKind kind, core::num::error::TryFromIntError error) {
  return _new(kind, ::vesk::alloc::boxed::box_error(error));
}

Error Error::_new(ErrorKind kind, ::vesk::alloc::boxed::BoxDynError error) {
  u8* block = ::vesk::alloc::alloc::alloc(CUSTOM_LAYOUT);
  // The inner braces end the object's life before the handler runs. The handler does not return,
  // so a destructor left to the end of the function would never run.
  if (block == nullptr) {
    { ::vesk::alloc::boxed::BoxDynError dropped(static_cast<::vesk::alloc::boxed::BoxDynError&&>(error)); }
    ::vesk::alloc::alloc::handle_alloc_error(CUSTOM_LAYOUT);
  }
  // Ownership of the object moves into the record here, and the record's pointer then belongs to
  // the Error.
  Custom* custom = ::new (block) Custom{kind, static_cast<::vesk::alloc::boxed::BoxDynError&&>(error)};
  return Error(Repr::custom(custom));
}

void Error::drop_custom(Custom* custom) {
  // Frees the record last, also when the object's destructor unwinds.
  ::vesk::alloc::alloc::ReleaseBlock<::vesk::alloc::alloc::Global> record{reinterpret_cast<u8*>(custom),
                                                                          CUSTOM_LAYOUT};
  // Destroys the boxed object but leaves the record's memory, which the guard above releases on
  // scope exit.
  custom->~Custom();
}

ErrorKind Error::kind() const {
  switch (repr_.tag) {
    case Tag::Os:
      return sys::io::error::unix::decode_error_kind(repr_.payload.code);
    case Tag::Kind:
      return repr_.payload.kind;
    case Tag::StaticMessage:
      return repr_.payload.message->kind;
    case Tag::Custom:
      return repr_.payload.custom->kind;
  }
  // A tag without a case is undefined behaviour here, so a new tag needs one in this switch and in
  // description().
  __builtin_unreachable();
}

bool Error::is_interrupted() const {
  if (repr_.tag == Tag::Os) return sys::io::error::unix::is_interrupted(repr_.payload.code);
  return kind() == ErrorKind::Interrupted;
}

core::option::Option<core::error::DynError> Error::source() const {
  // Only Custom holds an error object, so the tag must be tested before payload.custom is
  // followed.
  if (repr_.tag != Tag::Custom) return core::option::None;
  return ::vesk::alloc::boxed::as_dyn_error(repr_.payload.custom->error).source();
}

core::option::Option<core::error::DynError> Error::cause() const {
  if (repr_.tag != Tag::Custom) return core::option::None;
  return ::vesk::alloc::boxed::as_dyn_error(repr_.payload.custom->error).cause();
}

Str Error::description() const {
  switch (repr_.tag) {
    case Tag::Os:
    case Tag::Kind:
      // Os goes through kind() first: Os(2) becomes NotFound and yields that kind's description,
      // not a text specific to the number.
      return core::io::error::description(kind());
    case Tag::StaticMessage:
      return repr_.payload.message->message;
    case Tag::Custom:
      return ::vesk::alloc::boxed::as_dyn_error(repr_.payload.custom->error).description();
  }
  __builtin_unreachable();
}

}  // namespace vesk::std::io::error
