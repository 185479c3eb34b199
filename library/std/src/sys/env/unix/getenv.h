// Reading one environment variable's bytes.
//
// The environment lock that orders this against setenv arrives with the
// environment module; until then no library code changes the environment.
#pragma once

namespace vesk::std::sys::env::unix {

// The NUL-terminated value, or null when the variable is unset.
const char* getenv_raw(const char* name);

}  // namespace vesk::std::sys::env::unix
