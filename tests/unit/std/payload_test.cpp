// The payload that main's panic leaves: dropping it at start-up runs the
// value's destructor and frees its block. Panics do not unwind yet, so the
// payload is built by hand.
#include <gtest/gtest.h>

#include "std/src/rt/drop_payload.h"
#include "support/tracked.h"
#include "unit/alloc/malloc_spy.h"

namespace vesk_test {
namespace {

using vesk::std::panic::Payload;

constexpr vesk::core::ptr::VTableHeader tracked_table = vesk::core::ptr::vtable_header<Tracked>();

TEST(PanicPayload, DroppingItRunsTheDestructorAndFreesTheBlock) {
  DropLog log;
  MallocSpy spy;
  Payload payload = Payload::new_<Tracked>(&tracked_table, log, 101);
  void* block = payload.data();
  vesk::std::rt::drop_payload(static_cast<Payload&&>(payload));
  EXPECT_EQ(log.drops, 1);
  EXPECT_EQ(log.last_value, 101);
  EXPECT_EQ(spy.times_freed(block), 1u);
}

}  // namespace
}  // namespace vesk_test
