// Layouts of reference-counted blocks and single-value boxes.
#include <gtest/gtest.h>

#include <cstdint>

#include "alloc/src/alloc/alloc.h"
#include "alloc/src/boxed/boxed.h"
#include "alloc/src/rc_layout.h"
#include "malloc_spy.h"

namespace vesk_test {
namespace {

using vesk::core::alloc::Layout;

// The value starts at 8, the size of both counters, rounded up to its alignment; the total is
// rounded up to the larger of that alignment and 4. For {100, 32} the value starts at 32, ends at
// 132, and the block takes 160. For {5, 1} it ends at 13 and the block takes 16.
TEST(CountedBlockLayout, ValueFollowsTheTwoCounters) {
  const struct {
    Layout value;
    Layout block;
  } cases[] = {
      {{0, 1}, {8, 4}},
      {{1, 1}, {12, 4}},
      {{3, 2}, {12, 4}},
      {{4, 4}, {12, 4}},
      {{8, 8}, {16, 8}},
      {{12, 4}, {20, 4}},
      {{1, 16}, {32, 16}},
      {{16, 16}, {32, 16}},
      {{0, 64}, {64, 64}},
      {{100, 32}, {160, 32}},
      {{5, 1}, {16, 4}},
      {{4096, 4096}, {8192, 4096}},
      {{0x7FFFFFF4, 4}, {0x7FFFFFFC, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value.size << "/" << c.value.align);
    EXPECT_EQ(vesk::alloc::sync::arcinner_layout_for_value_layout(c.value), c.block);
    EXPECT_EQ(vesk::alloc::rc::rc_inner_layout_for_value_layout(c.value), c.block);
  }
}

TEST(CountedBlockLayout, BlocksPastTheLimitAreErrors) {
  // The first case fails through rounding alone: 0x7FFFFFF5 + 8 is 0x7FFFFFFD, which rounds up to
  // 0x80000000. In the third, the value starts at 16 and ends at 0x80000000.
  const Layout cases[] = {{0x7FFFFFF5, 1}, {0x7FFFFFF8, 4}, {0x7FFFFFF0, 16}, {0x7FFFFFFF, 1}};
  for (const auto& value : cases) {
    SCOPED_TRACE(testing::Message() << "value " << value.size << "/" << value.align);
    EXPECT_TRUE(vesk::alloc::detail::counted_block_layout(value).is_err());
  }
}

using CountedBlockLayoutDeathTest = testing::Test;

// Each death statement runs in a child process, so both can be checked in one test. The expected
// text is a regular expression, hence the escapes.
TEST_F(CountedBlockLayoutDeathTest, UnwrapFailureNamesTheCaller) {
  const Layout too_big{0x7FFFFFF8, 4};
  EXPECT_DEATH((void)vesk::alloc::sync::arcinner_layout_for_value_layout(too_big),
               "panicked at library/alloc/src/sync\\.vk:405:50:\n"
               "called `Result::unwrap\\(\\)` on an `Err` value: LayoutError\n");
  EXPECT_DEATH((void)vesk::alloc::rc::rc_inner_layout_for_value_layout(too_big),
               "panicked at library/alloc/src/rc\\.vk:297:49:\n"
               "called `Result::unwrap\\(\\)` on an `Err` value: LayoutError\n");
}

TEST(BoxNewUninit, ZeroSizeIsDanglingOtherwiseAllocated) {
  {
    MallocSpy spy;
    // A zero-size request returns its alignment as the address, which is aligned and not null.
    EXPECT_EQ(vesk::alloc::boxed::box_new_uninit(Layout{0, 1}), reinterpret_cast<vesk::u8*>(1));
    EXPECT_EQ(vesk::alloc::boxed::box_new_uninit(Layout{0, 32}), reinterpret_cast<vesk::u8*>(32));
    EXPECT_EQ(spy.memalign_count(), 0u);
  }
  const Layout layouts[] = {{1, 1}, {24, 8}, {32, 32}, {4, 16}};
  for (const Layout& l : layouts) {
    MallocSpy spy;
    vesk::u8* p = vesk::alloc::boxed::box_new_uninit(l);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % l.align, 0u);
    // Alignments up to 8 do not go through posix_memalign. {4, 16} does, although it asks for just
    // 4 bytes.
    EXPECT_EQ(spy.memalign_count(), l.align > 8 ? 1u : 0u);
    __builtin_memset(p, 0x11, l.size);
    // The block goes back with the same size and alignment it was requested with.
    __veskc::__vesk_dealloc(p, l.size, l.align);
  }
}

}  // namespace
}  // namespace vesk_test
