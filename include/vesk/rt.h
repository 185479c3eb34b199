// Entering the runtime as a compiled program's process main does:
//
//   int main(int argc, char** argv) {
//     return vx::start([] { ...; return 0; }, argc, argv);
//   }
//
// start records the arguments and the main thread, makes sure descriptors 0
// to 2 are open, sets the SIGPIPE disposition (ignored by default, see
// SigPipe), runs main and the runtime's clean-up, and returns main's result
// as the exit code.
#pragma once

#include "vesk/detail/macros_off.h"

#include "core/src/ptr/vtable.h"
#include "std/src/rt/rt.h"
#include "vesk/types.h"

#include "vesk/detail/macros_on.h"

namespace vesk::rt {

// The SIGPIPE policy byte of lang_start_internal.
enum class SigPipe : u8 { Default = 0, Inherit = 1, Ignore = 2, DefaultAction = 3 };

template <class F>
struct MainThunk {
  static i32 call(const void* self) { return static_cast<i32>((*static_cast<const F*>(self))()); }
};

template <class F>
inline constexpr std::rt::MainVTable main_vtable = {core::ptr::vtable_header<F>(), &MainThunk<F>::call};

// Runs `main` (callable as `int main()`) through lang_start_internal and returns
// the process exit code.
template <class F>
int start(const F& main, int argc, char** argv, SigPipe sigpipe = SigPipe::Default) {
  std::rt::DynMain dyn{const_cast<F*>(&main), &main_vtable<F>};
  return static_cast<int>(std::rt::lang_start_internal(dyn, argc, reinterpret_cast<const u8* const*>(argv),
                                                       static_cast<u8>(sigpipe)));
}

}  // namespace vesk::rt

namespace vx {

using vesk::rt::SigPipe;
using vesk::rt::start;

}  // namespace vx
