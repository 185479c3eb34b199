// StaticMessage: the record behind a predefined error, a kind and a message
// that live for the whole program in read-only data.
#pragma once

#include "core/src/io/error/error_kind.h"
#include "core/src/str/str.h"

namespace vesk::std::io::error {

struct StaticMessage {
  core::io::error::ErrorKind kind;
  Str message;
};

static_assert(sizeof(StaticMessage) == 12);
static_assert(__builtin_offsetof(StaticMessage, kind) == 0);
static_assert(__builtin_offsetof(StaticMessage, message) == 4);

}  // namespace vesk::std::io::error
