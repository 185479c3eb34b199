// Display and Debug of io::Error. The text of an error number is made anew
// for each call and freed before it returns.
#include "alloc/src/string/string.h"
#include "core/src/fmt/builders/builders.h"
#include "std/src/io/error/error.h"
#include "std/src/sys/io/error/unix.h"
#include "vesk/fmt/format_args.h"

namespace vesk::core::fmt {

namespace {

using IoError = ::vesk::std::io::error::Error;
using ::vesk::std::io::error::repr_unpacked::Tag;
namespace unix = ::vesk::std::sys::io::error::unix;

}  // namespace

// `self` must point at an Error. The tag alone says which member of the payload union is live, so
// each case reads its own member and no other.
Result Display<IoError>::fmt(const void* self, Formatter* f) {
  const IoError::Repr& repr = static_cast<const IoError*>(self)->repr();
  switch (repr.tag) {
    // The message is a local String, so it has to outlive the write_fmt call that borrows it. On
    // Linux, code 2 prints "No such file or directory (os error 2)".
    case Tag::Os: {
      ::vesk::alloc::string::String message = unix::error_string(repr.payload.code);
      // The inner template's placeholders carry their own options: no padding.
      return f->write_fmt(vesk::fmt::format_args<"{} (os error {})">(message, repr.payload.code));
    }
    // The description goes out through write_str, so a requested width does not apply to it,
    // whereas the static message below goes through pad, which honours it.
    case Tag::Kind:
      return f->write_str(::vesk::core::io::error::description(repr.payload.kind));
    case Tag::StaticMessage:
      return f->pad(repr.payload.message->message);
    // The caller's formatter is handed on to the boxed error's own display function, whose result
    // becomes this one's.
    case Tag::Custom: {
      ptr::Dyn<::vesk::core::error::ErrorVTable> object = repr.payload.custom->error.as_dyn();
      return object.vtable->display(object.data, f);
    }
  }
  // The four cases cover every Tag value and each returns. A new tag needs a case in both
  // functions, because reaching this point is undefined behaviour.
  __builtin_unreachable();
}

Result Debug<IoError>::fmt(const void* self, Formatter* f) {
  const IoError::Repr& repr = static_cast<const IoError*>(self)->repr();
  switch (repr.tag) {
    case Tag::Os: {
      ::vesk::core::io::error::ErrorKind kind = unix::decode_error_kind(repr.payload.code);
      ::vesk::alloc::string::String message = unix::error_string(repr.payload.code);
      // Unlike Display, this also shows the kind decoded from the number: code 2 gives kind
      // NotFound between the code and the message.
      return f->debug_struct("Os")
          .field("code", repr.payload.code)
          .field("kind", kind)
          .field("message", message)
          .finish();
    }
    case Tag::Kind:
      return f->debug_tuple_field1_finish("Kind", as_dyn_debug(repr.payload.kind));
    // The printed name is "Error", not the tag's name, and both fields come straight from the
    // static record.
    case Tag::StaticMessage:
      return f->debug_struct("Error")
          .field("kind", repr.payload.message->kind)
          .field("message", repr.payload.message->message)
          .finish();
    case Tag::Custom: {
      ::vesk::core::error::DynError object = ::vesk::alloc::boxed::as_dyn_error(repr.payload.custom->error);
      return f->debug_struct("Custom")
          .field("kind", repr.payload.custom->kind)
          .field("error", object)
          .finish();
    }
  }
  __builtin_unreachable();
}

}  // namespace vesk::core::fmt
