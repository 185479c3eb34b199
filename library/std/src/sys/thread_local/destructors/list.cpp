#include "std/src/sys/thread_local/destructors/list.h"

#include <stdlib.h>

#include "alloc/src/alloc/alloc.h"
#include "alloc/src/raw_vec/amortized_growth.h"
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
// growable array; no destructor, so no static clean-up of its own. The array
// comes from the C library's allocator itself, not from the replaceable entry
// points: a program's own allocator may use thread-locals with destructors,
// and would then register here while the list is being changed.
struct DtorList {
  isize borrow;
  Entry* entries;  // null while the capacity is 0
  usize cap;
  usize len;
};

constexpr core::alloc::Layout ENTRY{sizeof(Entry), alignof(Entry)};

constinit thread_local DtorList TLS_DTOR_LIST{0, nullptr, 0, 0};

// Room for one more entry, by the growth rule of every growable buffer.
void grow(DtorList& list) {
  auto growth = vesk::alloc::raw_vec::amortized_growth(list.cap, list.len, 1, ENTRY);
  if (growth.is_err()) vesk::alloc::raw_vec::handle_error(growth.error());
  core::alloc::Layout layout = growth.value().layout;
  void* p = list.cap == 0 ? ::malloc(layout.size) : ::realloc(list.entries, layout.size);
  if (p == nullptr) vesk::alloc::alloc::handle_alloc_error(layout);
  list.entries = static_cast<Entry*>(p);
  list.cap = growth.value().capacity;
}

}  // namespace

void register_(void* object, Dtor dtor) {
  DtorList& list = TLS_DTOR_LIST;
  if (list.borrow != 0) rt::rtabort<rt::fatal::SYSTEM_ALLOCATOR_TLS>();
  list.borrow = -1;
  guard::key::enable();
  if (list.len == list.cap) grow(list);
  list.entries[list.len++] = Entry{object, dtor};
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
    Entry entry = list.entries[--list.len];
    list.borrow = 0;
    entry.dtor(entry.object);
  }
  ::free(list.entries);
  list.entries = nullptr;
  list.cap = 0;
}

}  // namespace vesk::std::sys::thread_local_::destructors::list
