// Box and Box over a table: the value is built in its block, destroyed once
// and its block freed once with the right layout; raw forms keep both.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "alloc/src/alloc/system.h"
#include "alloc/src/boxed/dyn_box.h"
#include "alloc/src/rc/rc.h"
#include "alloc/src/string/string.h"
#include "alloc/src/sync/arc.h"
#include "malloc_spy.h"
#include "support/tracked.h"

namespace vesk_test {
namespace {

using vesk::alloc::boxed::Box;
using vesk::core::ptr::Dyn;
using vesk::core::ptr::VTableHeader;

// The members need more than 32 bytes, so the size rounds up to 64. Size and alignment differ, and
// a mix-up of the two would show in the recorded call.
struct alignas(32) Wide {
  Tracked t;
  char pad[40];
};

// An owner lets a panic of its value's destructor pass, and is otherwise
// noexcept, so that C++ containers and std::thread's state can hold it.
struct MayPanicOnDrop {
  // Just the exception specification matters to the assertions below; the body throws nothing.
  ~MayPanicOnDrop() noexcept(false) {}
};
static_assert(std::is_nothrow_destructible_v<vesk::alloc::boxed::Box<int>>);
static_assert(std::is_nothrow_destructible_v<vesk::alloc::sync::Arc<int>>);
static_assert(std::is_nothrow_destructible_v<vesk::alloc::rc::Rc<int>>);
static_assert(std::is_nothrow_destructible_v<vesk::alloc::string::String>);
static_assert(std::is_nothrow_destructible_v<vesk::core::result::Result<int, vesk::alloc::string::String>>);
static_assert(!std::is_nothrow_destructible_v<vesk::alloc::boxed::Box<MayPanicOnDrop>>);
static_assert(!std::is_nothrow_destructible_v<vesk::alloc::sync::Arc<MayPanicOnDrop>>);
static_assert(!std::is_nothrow_destructible_v<vesk::core::option::Option<MayPanicOnDrop>>);

TEST(Box, DropDestroysTheValueAndFreesItsBlockOnce) {
  DropLog log;
  // Declared outside the inner scope so that it is still armed when the box is released at the
  // closing brace.
  MallocSpy spy;
  const void* block;
  {
    auto b = Box<Tracked>::new_(log, 5);
    // Kept for comparison alone; the block is gone by the time the spy is asked about it.
    block = b.as_ptr();
    EXPECT_EQ(b->value, 5);
    b->value = 6;
    EXPECT_EQ((*b).value, 6);
  }
  EXPECT_EQ(log.drops, 1);
  EXPECT_EQ(log.last_value, 6);
  EXPECT_EQ(spy.times_freed(block), 1u);
}

TEST(Box, MovesAssignmentsAndRawFormsKeepOneOwner) {
  DropLog first, second;
  MallocSpy spy;
  auto a = Box<Tracked>::new_(first, 1);
  const void* first_block = a.as_ptr();
  Box<Tracked> b(static_cast<Box<Tracked>&&>(a));  // a owns nothing now
  b = Box<Tracked>::new_(second, 2);               // releases the first value
  EXPECT_EQ(first.drops, 1);
  EXPECT_EQ(spy.times_freed(first_block), 1u);

  Tracked* raw = static_cast<Box<Tracked>&&>(b).into_raw();
  EXPECT_EQ(second.drops, 0);
  EXPECT_EQ(spy.times_freed(raw), 0u);
  // into_inner moves the value out and frees the block. The moved-from Tracked reports nothing, so
  // second.drops stays 0 while inner lives.
  Tracked inner = Box<Tracked>::from_raw(raw).into_inner();
  EXPECT_EQ(spy.times_freed(raw), 1u);
  EXPECT_EQ(second.drops, 0);
  EXPECT_EQ(inner.value, 2);
}

TEST(Box, OverAlignedValuesGetTheirAlignment) {
  DropLog log;
  // Each function returns the address as a number, and its temporary box dies before the caller
  // sees it. One call therefore makes one allocation, one free and one drop, which gives two drops
  // over both allocators. The moved-from Tracked argument adds none.
  const struct {
    const char* name;
    std::uintptr_t (*make)(DropLog&);
  } allocators[] = {
      {"global",
       [](DropLog& l) { return reinterpret_cast<std::uintptr_t>(Box<Wide>::new_(Tracked(l, 1)).as_ptr()); }},
      {"system",
       [](DropLog& l) {
         return reinterpret_cast<std::uintptr_t>(
             Box<Wide, vesk::alloc::alloc::System>::new_(Tracked(l, 1)).as_ptr());
       }},
  };
  for (const auto& a : allocators) {
    SCOPED_TRACE(a.name);
    MallocSpy spy;
    std::uintptr_t at = a.make(log);
    EXPECT_EQ(at % 32, 0u);
    ASSERT_EQ(spy.memalign_count(), 1u);
    EXPECT_EQ(spy.memalign_call(0).align, 32u);
    EXPECT_EQ(spy.memalign_call(0).size, sizeof(Wide));
    EXPECT_EQ(spy.times_freed(reinterpret_cast<void*>(at)), 1u);
  }
  EXPECT_EQ(log.drops, 2);
}

// A table whose drop counts and whose header may claim any layout.
int table_drops = 0;
// A plain function, as the table's entry takes just the data pointer; the count has to live in a
// global.
void counting_drop(void*) { ++table_drops; }

using DynBox = Box<Dyn<VTableHeader>>;
constexpr VTableHeader tracked_table = vesk::core::ptr::vtable_header<Tracked>();
constexpr VTableHeader wide_table = vesk::core::ptr::vtable_header<Wide>();

TEST(DynBox, DropRunsTheTablesDropAndFreesWithItsLayout) {
  DropLog log;
  {
    MallocSpy spy;
    auto b = DynBox::new_<Wide>(&wide_table, Tracked(log, 3));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.data()) % 32, 0u);
    EXPECT_EQ(static_cast<Wide*>(b.data())->t.value, 3);
    void* data = b.data();
    {
      DynBox moved(static_cast<DynBox&&>(b));
      // A null table marks the moved-from box as empty, so its own destructor has nothing to drop
      // or free.
      EXPECT_EQ(b.vtable(), nullptr);
    }
    EXPECT_EQ(log.drops, 1);
    EXPECT_EQ(spy.times_freed(data), 1u);
  }
  {
    // A raw fat pointer, as compiled code hands one over.
    MallocSpy spy;
    Dyn<VTableHeader> raw = Box<Tracked>::new_(log, 4).into_dyn(&tracked_table).into_raw();
    // Still 1 from the block above: neither the end of the emptied b nor into_raw runs a drop.
    EXPECT_EQ(log.drops, 1);
    { DynBox back = DynBox::from_raw(raw); }
    EXPECT_EQ(log.drops, 2);
    EXPECT_EQ(log.last_value, 4);
    // The tables describe the concrete type, so a box rebuilt from the raw pair can release a
    // block that was allocated as a Box<Tracked>.
    EXPECT_EQ(spy.times_freed(raw.data), 1u);
  }
}

TEST(DynBox, ZeroSizeValuesAreDroppedButNotFreed) {
  // Size 0 with alignment 8. The data pointer used below is the bare address 8, which no allocator
  // returned, so passing it to free would be an error. The drop still has to run, and
  // counting_drop never reads through the pointer.
  static constexpr VTableHeader empty_table{&counting_drop, 0, 8};
  // The counter is global, so it is reset in case the test runs more than once in a process.
  table_drops = 0;
  MallocSpy spy;
  { DynBox b = DynBox::from_raw(Dyn<VTableHeader>{reinterpret_cast<void*>(8), &empty_table}); }
  EXPECT_EQ(table_drops, 1);
  EXPECT_EQ(spy.free_count(), 0u);
}

}  // namespace
}  // namespace vesk_test
