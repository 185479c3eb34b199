// Custom: the heap record behind an error built from an error object, its
// kind and the owned object.
#pragma once

#include "alloc/src/boxed/dyn_error.h"
#include "core/src/io/error/error_kind.h"

namespace vesk::std::io::error {

struct Custom {
  core::io::error::ErrorKind kind;
  ::vesk::alloc::boxed::BoxDynError error;
};

static_assert(sizeof(Custom) == 12 && alignof(Custom) == 4);
static_assert(__builtin_offsetof(Custom, kind) == 0);
static_assert(__builtin_offsetof(Custom, error) == 4);

}  // namespace vesk::std::io::error
