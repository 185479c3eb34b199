// The C library's side of I/O errors: the calling thread's errno, the kind of
// an error number, and the C library's text for one.
#pragma once

#include "alloc/src/string/string.h"
#include "core/src/io/error/error_kind.h"
#include "core/src/primitive.h"

namespace vesk::std::sys::io::error::unix {

// The calling thread's errno.
i32 current_errno();

// The kind of a Linux error number; Uncategorized for every number without
// one of its own.
::vesk::core::io::error::ErrorKind decode_error_kind(i32 code);

// Whether the number is EINTR.
bool is_interrupted(i32 code);

// The C library's text for the number, with invalid UTF-8 replaced. A
// failure of the C library's call panics with "strerror_r failure".
::vesk::alloc::string::String error_string(i32 code);

}  // namespace vesk::std::sys::io::error::unix
