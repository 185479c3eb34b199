// Registering a thread-local destructor: through the C library when it can
// (it then runs with the C library's own thread-local clean-up), else on the
// fallback list run by the exit clean-up key.
#pragma once

#include "core/src/export.h"
#include "core/src/primitive.h"

namespace vesk::std::sys::thread_local_::destructors::linux_like {

using Dtor = void (*)(void*);

// Arranges for `dtor(object)` to run when the calling thread exits.
VESK_EXPORT void register_(void* object, Dtor dtor);

// Whether the C library's registration is used; tests switch it off to
// exercise the fallback list.
extern bool USE_CXA_THREAD_ATEXIT;

}  // namespace vesk::std::sys::thread_local_::destructors::linux_like
