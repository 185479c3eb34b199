#include "std/src/sys/thread_local/destructors/linux_like.h"

#include "std/src/sys/thread_local/destructors/list.h"

extern "C" int __cxa_thread_atexit_impl(void (*dtor)(void*), void* object, void* dso_symbol)
    __attribute__((weak));
// The address that names this shared object to the C library (from crtbegin),
// so that it is not unloaded while destructors are pending.
extern "C" void* __dso_handle;

namespace vesk::std::sys::thread_local_::destructors::linux_like {

constinit bool USE_CXA_THREAD_ATEXIT = true;

void register_(void* object, Dtor dtor) {
  if (USE_CXA_THREAD_ATEXIT && __cxa_thread_atexit_impl != nullptr) {
    __cxa_thread_atexit_impl(dtor, object, &__dso_handle);
    return;
  }
  list::register_(object, dtor);
}

}  // namespace vesk::std::sys::thread_local_::destructors::linux_like
