#include "std/src/sys/thread_local/destructors/list.h"

#include "alloc/src/raw_vec/raw_vec.h"
#include "core/src/cell/panic.h"
#include "std/src/rt/fatal.h"
#include "std/src/sys/thread_local/guard/key.h"

namespace vesk::std::sys::thread_local_::destructors::list {

namespace {

struct Entry {
  void* object;
  Dtor dtor;
};

// A cell with a borrow flag (0 free, -1 borrowed for writing) around a
// growable array; no destructor, so no static clean-up of its own.
struct DtorList {
  isize borrow;
  vesk::alloc::raw_vec::RawVecInner buf;
  usize len;
};

constexpr core::alloc::Layout ENTRY{sizeof(Entry), alignof(Entry)};

constinit thread_local DtorList TLS_DTOR_LIST{0, vesk::alloc::raw_vec::RawVecInner(alignof(Entry)), 0};

Entry* entries() { return reinterpret_cast<Entry*>(TLS_DTOR_LIST.buf.ptr()); }

}  // namespace

void register_(void* object, Dtor dtor) {
  DtorList& list = TLS_DTOR_LIST;
  if (list.borrow != 0) rt::rtabort<rt::fatal::SYSTEM_ALLOCATOR_TLS>();
  list.borrow = -1;
  guard::key::enable();
  if (list.len == list.buf.capacity(ENTRY.size)) list.buf.grow_one(ENTRY);
  entries()[list.len++] = Entry{object, dtor};
  list.borrow = 0;
}

void run() {
  DtorList& list = TLS_DTOR_LIST;
  for (;;) {
    if (list.borrow != 0) core::cell::panic_already_borrowed();
    list.borrow = -1;
    if (list.len == 0) {
      list.borrow = 0;
      break;
    }
    Entry entry = entries()[--list.len];
    list.borrow = 0;
    entry.dtor(entry.object);
  }
  list.buf.deallocate(ENTRY);
  list.buf = vesk::alloc::raw_vec::RawVecInner(alignof(Entry));
}

}  // namespace vesk::std::sys::thread_local_::destructors::list
