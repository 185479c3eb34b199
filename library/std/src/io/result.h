// io::Result<T>: the value of an operation that touches the operating system,
// or its io::Error.
#pragma once

#include "core/src/result/result.h"
#include "std/src/io/error/error.h"

namespace vesk::std::io {

using error::Error;
using error::ErrorKind;

template <class T = Unit>
using Result = core::result::Result<T, error::Error>;

}  // namespace vesk::std::io
