// I/O errors and results:
//
//   vx::io::Result<vx::usize> r = ...;                  Result<T, vx::io::Error>
//   auto e = vx::io::Error::from_os_code(ENOENT);       e.kind() == NotFound
//   vx::io::Error::from_current_errno()                 right after a failed C call
//   vx::io::Error(vx::io::ErrorKind::WriteZero)         a bare kind
//   vx::io::Error::new_(vx::io::ErrorKind::Other, "no such key")   a message
//   vx::io::Error::new_(kind, Missing{...})             any error object (vesk/error.h)
//   e.kind(), e.os_code(), e.source(), e.is_interrupted()
//   vx::format<"{}">(e)    "No such file or directory (os error 2)"
//   vx::format<"{:?}">(e)  Os { code: 2, kind: NotFound, message: "No such file or directory" }
//
// An Error is two words and move-only; only one made by new_ owns memory.
// constexpr vx::io::StaticMessage records make errors that allocate nothing:
//   static constexpr vx::io::StaticMessage TOO_LONG{vx::io::ErrorKind::InvalidInput, "line too long"};
//   return vx::Err(vx::io::Error(TOO_LONG));
#pragma once

#include "vesk/detail/macros_off.h"

#include "core/src/io/error/error_kind.h"
#include "std/src/io/error/error.h"
#include "std/src/io/result.h"
#include "vesk/error.h"
#include "vesk/result.h"
#include "vesk/types.h"

#include "vesk/detail/macros_on.h"

namespace vx {

namespace io {

using vesk::std::io::Result;
using vesk::std::io::error::Error;
using vesk::std::io::error::ErrorKind;
using vesk::std::io::error::RawOsError;
using vesk::std::io::error::StaticMessage;

}  // namespace io

}  // namespace vx
