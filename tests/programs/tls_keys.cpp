// The key behind the threads' exit clean-up when the C library hands out key
// 0, which the library keeps to mean "no key yet". pthread_key_create and
// pthread_key_delete are replaced here; while armed, the replacement answers
// key 0 (without making a key) for the first `zero_keys` requests.
//
//   prog_tls_keys one-zero-key    prints what the library created, deleted and set
//   prog_tls_keys two-zero-keys   the runtime abort
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>

#include <string>

#include "std/src/sys/thread_local/guard/key.h"
#include "vesk/rt.h"

extern "C" int __pthread_key_create(pthread_key_t* key, void (*dtor)(void*));

namespace {

// Plain words: the replacements also serve the sanitizer runtimes' start-up.
bool armed = false;
int zero_keys = 0;
int created = 0;
int deleted_zero = 0;
int deleted_other = 0;
pthread_key_t last_real = 0;

}  // namespace

extern "C" __attribute__((no_sanitize("address", "undefined"))) int pthread_key_create(pthread_key_t* key,
                                                                                       void (*dtor)(void*)) {
  if (!armed) return __pthread_key_create(key, dtor);
  ++created;
  if (zero_keys > 0) {
    --zero_keys;
    *key = 0;
    return 0;
  }
  int r = __pthread_key_create(key, dtor);
  if (r == 0) last_real = *key;
  return r;
}

extern "C" __attribute__((no_sanitize("address", "undefined"))) int pthread_key_delete(pthread_key_t key) {
  if (armed && key == 0) {
    ++deleted_zero;  // never made: nothing to forward
    return 0;
  }
  if (armed) ++deleted_other;
  using DeleteFn = int (*)(pthread_key_t);
  static DeleteFn real = reinterpret_cast<DeleteFn>(dlsym(RTLD_NEXT, "pthread_key_delete"));
  return real(key);
}

namespace {

int run(const std::string& mode) {
  // Real keys from here on are not 0: a key 0, if free, is taken first.
  pthread_key_t placeholder;
  pthread_key_create(&placeholder, nullptr);
  zero_keys = mode == "two-zero-keys" ? 2 : 1;
  armed = true;
  vesk::std::sys::thread_local_::guard::key::enable();
  armed = false;
  // The key in use is the second one, armed for this thread.
  bool set = last_real != 0 && pthread_getspecific(last_real) == reinterpret_cast<void*>(1);
  printf("created=%d deleted key 0=%d deleted others=%d set on the second key=%d\n", created, deleted_zero,
         deleted_other, set ? 1 : 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "one-zero-key";
  return vesk::rt::start([&] { return run(mode); }, argc, argv);
}
