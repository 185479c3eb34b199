// The argument vector as the C library passed it: stored by the load-time
// initialiser and again by start-up.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"

namespace vesk::std::sys::args::unix::imp {

// The initialiser that the dynamic loader runs from this object's .init_array
// with the C library's (argc, argv, envp).
struct ARGV_INIT_ARRAY {
  VESK_EXPORT static void init_wrapper(int argc, char** argv, char** envp);
};

// Overwrites what the initialiser stored.
void init(isize argc, const u8* const* argv);

struct Saved {
  isize argc;
  const u8* const* argv;  // null: no arguments
};
Saved saved();

}  // namespace vesk::std::sys::args::unix::imp
