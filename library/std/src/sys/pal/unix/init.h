// The platform part of start-up: standard descriptors, the SIGPIPE policy,
// stack-overflow handlers and the argument vector.
#pragma once

#include "core/src/primitive.h"

namespace vesk::std::sys::pal::unix {

namespace sigpipe {
inline constexpr u8 DEFAULT = 0;
inline constexpr u8 INHERIT = 1;
inline constexpr u8 IGNORE = 2;
inline constexpr u8 DEFAULT_ACTION = 3;
}  // namespace sigpipe

void init(isize argc, const u8* const* argv, u8 sigpipe_policy);

// Makes sure descriptors 0, 1 and 2 are open, reopening closed ones on
// "/dev/null", so that later opens never take these numbers. Aborts without a
// message when that is impossible.
void sanitize_standard_fds();

// Sets the SIGPIPE disposition by the policy byte; a byte above 3 panics.
void reset_sigpipe(u8 policy);

// True when the program chose its SIGPIPE policy explicitly (1 to 3); spawned
// children then inherit the disposition unchanged.
bool sigpipe_policy_explicit();

}  // namespace vesk::std::sys::pal::unix
