/*
 * A blocked channel operation waits on a reference-counted context whose select word goes from
 * waiting to one outcome by a single compare-exchange. The owner sleeps in wait_until until that
 * word changes; a packet pointer is published separately and awaited in wait_packet. Each thread
 * caches one context: take_cached empties the slot and put_back refills it, so a nested operation
 * finds it empty and makes its own.
 */
#include "std/src/sync/mpmc/context.h"

#include <new>

#include "alloc/src/alloc/alloc.h"
#include "std/src/sync/mpmc/waker.h"
#include "std/src/sys/pal/unix/thread.h"
#include "std/src/sys/sync/annotate.h"
#include "std/src/sys/thread_local/native/eager.h"
#include "std/src/thread/current/current.h"

namespace vesk::std::sync::mpmc::context {

namespace {

// This thread's context, kept between operations so that blocking does not
// allocate each time.
struct Cached {
  core::option::Option<Context> cx;
  bool made = false;  // the first use fills the slot
};
constinit thread_local sys::thread_local_::native::eager::Storage<Cached> CONTEXT;

}  // namespace

Context Context::new_() {
  constexpr core::alloc::Layout layout{sizeof(Allocation), alignof(Allocation)};
  u8* block = vesk::alloc::alloc::alloc(layout);
  if (block == nullptr) vesk::alloc::alloc::handle_alloc_error(layout);
  auto* allocation = new (block) Allocation{
      {1}, {1}, Inner{thread::current::current_or_unnamed(), {0}, {nullptr}, waker::current_thread_id()}};
  return Context(allocation);
}

void Context::release() {
  if (ptr_->strong.fetch_sub(1, ::std::memory_order_release) != 1) return;
  // Pairs with the release decrements of the other owners, so that their last uses of the
  // allocation happen before it is destroyed.
  core::sync::atomic::fence(::std::memory_order_acquire);
  ptr_->~Allocation();
  vesk::alloc::alloc::dealloc(reinterpret_cast<u8*>(ptr_),
                              core::alloc::Layout{sizeof(Allocation), alignof(Allocation)});
  ptr_ = nullptr;
}

core::option::Option<Context> Context::take_cached() {
  Cached* cached = CONTEXT.get();
  if (cached == nullptr) return core::option::None;  // destroyed: the caller makes its own
  if (!cached->made) {
    // Set before the context is handed out, so that a nested call sees an empty slot as in use
    // instead of making a second context for it.
    cached->made = true;
    return core::option::Option<Context>(new_());
  }
  if (cached->cx.is_none()) return core::option::None;  // in use further up this thread's stack
  Context cx = static_cast<core::option::Option<Context>&&>(cached->cx).value();
  cached->cx = core::option::None;
  cx.reset();
  return core::option::Option<Context>(static_cast<Context&&>(cx));
}

void Context::put_back(Context cx) {
  Cached* cached = CONTEXT.get();
  if (cached != nullptr) cached->cx = core::option::Option<Context>(static_cast<Context&&>(cx));
}

void Context::reset() const {
  // Without this, the outcome left by the previous operation would make the next wait_until return
  // at once.
  ptr_->inner.select.store(Selected::waiting().word(), ::std::memory_order_release);
  ptr_->inner.packet.store(nullptr, ::std::memory_order_release);
}

core::result::Result<Unit, Selected> Context::try_select(Selected selected) const {
  usize expected = Selected::waiting().word();
  VESK_HAPPENS_BEFORE(&ptr_->inner.select);
  // On failure the exchange puts the current word into expected, which is how the caller learns
  // who won.
  if (ptr_->inner.select.compare_exchange_strong(expected, selected.word(), ::std::memory_order_acq_rel,
                                                 ::std::memory_order_acquire))
    return core::result::Ok(Unit{});
  return core::result::Err(Selected::from_word(expected));
}

void Context::store_packet(void* packet) const {
  // Null is the slot's empty mark, so storing it could not release wait_packet.
  if (packet == nullptr) return;
  VESK_HAPPENS_BEFORE(&ptr_->inner.packet);
  ptr_->inner.packet.store(packet, ::std::memory_order_release);
}

void* Context::wait_packet() const {
  for (u32 step = 0;; ++step) {
    void* packet = ptr_->inner.packet.load(::std::memory_order_acquire);
    if (packet != nullptr) {
      VESK_HAPPENS_AFTER(&ptr_->inner.packet);
      return packet;
    }
    // Steps 0 to 5 pause 1, 2, 4, 8, 16 and 32 times, 63 in all; later steps yield the processor
    // instead.
    if (step < 6)
      for (u32 i = 0; i < (1u << step); ++i) __builtin_ia32_pause();
    else
      sys::pal::unix::thread::yield_now();
  }
}

Selected Context::wait_until(core::option::Option<time::Instant> deadline) const {
  for (;;) {
    Selected sel = selected();
    if (!sel.is_waiting()) {
      VESK_HAPPENS_AFTER(&ptr_->inner.select);
      return sel;
    }
    if (deadline.is_some()) {
      time::Instant now = time::Instant::now();
      if (!(now < deadline.value())) {
        // Another thread may select between the load above and this claim. The claim then fails,
        // and the real winner is returned rather than aborted.
        auto claimed = try_select(Selected::aborted());
        return claimed.is_ok() ? Selected::aborted() : claimed.error();
      }
      // A return from either park does not prove a selection, so the loop reads the word again.
      ptr_->inner.thread.park_timeout(deadline.value() - now);
    } else {
      ptr_->inner.thread.park();
    }
  }
}

}  // namespace vesk::std::sync::mpmc::context
