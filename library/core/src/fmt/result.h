// The result of every formatting operation: one byte, 0 for success and 1 for
// the unit error. It is an enumeration, not a struct, so that it travels in a
// register across the binary interface (i386 returns structs in memory).
#pragma once

#include "core/src/primitive.h"

namespace vesk::core::fmt {

enum class [[nodiscard]] Result : u8{Ok = 0, Err = 1};

// The unit error: the sink refused. It carries no information.
struct Error {};

constexpr bool is_err(Result r) { return r != Result::Ok; }

static_assert(sizeof(Result) == 1);

}  // namespace vesk::core::fmt

// Returns early from the enclosing function when a formatting step fails.
#define VESK_TRY_FMT(expr)                                                      \
  do {                                                                          \
    if (::vesk::core::fmt::is_err(expr)) return ::vesk::core::fmt::Result::Err; \
  } while (0)
