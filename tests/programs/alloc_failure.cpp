// Makes a real allocation fail, in the way named by its first argument:
//   vec          a byte vector grows past what the allocator can give (realloc)
//   box          a single over-aligned 1 GiB block (posix_memalign)
//   hook         as vec, after installing a hook that reports the layout
//   hook-twice   a hook that runs the default report twice
//   fallible     fallible reservations and a raw realloc that fail; exits 0
//   rdl          the alternative failure handler, called directly
// Without AddressSanitizer the address space is limited to 256 MiB first;
// under it the test sets max_allocation_size_mb instead (a limit on the
// address space breaks its shadow memory).
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "alloc/src/alloc/alloc.h"
#include "alloc/src/boxed/boxed.h"
#include "alloc/src/vec/vec.h"
#include "std/src/alloc/alloc.h"
#include "vesk/fmt/format.h"
#include "vesk/rt.h"

namespace {

constexpr vesk::usize kHuge = vesk::usize{1} << 30;

void say(const char* text) { (void)!write(2, text, strlen(text)); }

void report_hook(vesk::core::alloc::Layout layout) {
  char line[96];
  snprintf(line, sizeof line, "hook: %zu bytes, alignment %zu\n", static_cast<size_t>(layout.size),
           static_cast<size_t>(layout.align));
  say(line);
}

void twice_hook(vesk::core::alloc::Layout layout) {
  vesk::std::alloc::default_alloc_error_hook(layout);
  vesk::std::alloc::default_alloc_error_hook(layout);
  say("hook returned\n");
}

bool limit_address_space() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  rlimit lim{256u << 20, 256u << 20};
  return setrlimit(RLIMIT_AS, &lim) == 0;
#endif
}

void grow_vec_past_limit() {
  vesk::alloc::vec::Vec<vesk::u8> v;
  v.push(1);
  v.reserve(kHuge - 1);
  say("reserve returned\n");
}

int fallible() {
  vesk::alloc::vec::Vec<vesk::u8> v;
  v.extend_from_slice(reinterpret_cast<const vesk::u8*>("abc"), 3);
  vesk::usize cap = v.capacity();
  auto r = v.try_reserve(kHuge);
  if (r.is_ok()) return 3;
  auto shown = vesk::fmt::format<"{}">(r.error());
  printf("%.*s\n", static_cast<int>(shown.as_str().len()),
         reinterpret_cast<const char*>(shown.as_str().data()));
  printf("refused %zu bytes, alignment %zu\n", static_cast<size_t>(r.error().layout().size),
         static_cast<size_t>(r.error().layout().align));
  if (v.capacity() != cap || v.len() != 3 || memcmp(v.data(), "abc", 3) != 0) return 4;

  vesk::u8* p = __veskc::__vesk_alloc(16, 8);
  memcpy(p, "0123456789abcdef", 16);
  if (__veskc::__vesk_realloc(p, 16, 8, kHuge) != nullptr) return 5;
  if (memcmp(p, "0123456789abcdef", 16) != 0) return 6;
  if (__veskc::__vesk_alloc(kHuge, 1) != nullptr) return 7;
  if (__veskc::__vesk_alloc_zeroed(kHuge, 64) != nullptr) return 8;
  __veskc::__vesk_dealloc(p, 16, 8);
  printf("old block intact\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  return vesk::rt::start(
      [mode] {
        if (!limit_address_space()) {
          say("setrlimit failed\n");
          return 2;
        }
        if (strcmp(mode, "vec") == 0) {
          grow_vec_past_limit();
        } else if (strcmp(mode, "box") == 0) {
          (void)vesk::alloc::boxed::box_new_uninit(vesk::core::alloc::Layout{kHuge, 16});
          say("box_new_uninit returned\n");
        } else if (strcmp(mode, "hook") == 0) {
          vesk::std::alloc::set_alloc_error_hook(twice_hook);
          vesk::std::alloc::set_alloc_error_hook(report_hook);
          grow_vec_past_limit();
        } else if (strcmp(mode, "hook-twice") == 0) {
          vesk::std::alloc::set_alloc_error_hook(twice_hook);
          (void)vesk::alloc::boxed::box_new_uninit(vesk::core::alloc::Layout{kHuge, 16});
        } else if (strcmp(mode, "fallible") == 0) {
          return fallible();
        } else if (strcmp(mode, "rdl") == 0) {
          __veskc::__rdl_alloc_error_handler(4096, 8);
        }
        return 1;
      },
      argc, argv);
}
