// Vec<T> over the growable buffer: element storage, growth, moves and drops.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "alloc/src/vec/vec.h"

namespace vesk_test {
namespace {

using vesk::usize;
using vesk::alloc::vec::Vec;

TEST(Vec, PushGrowsByTheBufferRuleAndKeepsElements) {
  Vec<vesk::u32> v;
  EXPECT_EQ(v.capacity(), 0u);
  EXPECT_TRUE(v.is_empty());
  std::vector<usize> caps;
  for (vesk::u32 i = 0; i < 100; ++i) {
    v.push(i * 3);
    // Records a capacity only when it changes, which leaves the growth steps: 4 at the first push,
    // then doubling until 128 holds the 100 elements.
    if (caps.empty() || caps.back() != v.capacity()) caps.push_back(v.capacity());
  }
  EXPECT_EQ(caps, (std::vector<usize>{4, 8, 16, 32, 64, 128}));
  ASSERT_EQ(v.len(), 100u);
  for (vesk::u32 i = 0; i < 100; ++i) ASSERT_EQ(v[i], i * 3);
}

TEST(Vec, ReserveAndExtend) {
  Vec<vesk::u8> v = Vec<vesk::u8>::with_capacity(8);
  EXPECT_EQ(v.capacity(), 8u);
  v.extend_from_slice(reinterpret_cast<const vesk::u8*>("abc"), 3);
  // Three elements plus 10 need 13, but growth at least doubles the capacity, so 8 becomes 16.
  v.reserve(10);
  EXPECT_EQ(v.capacity(), 16u);
  // Here 3 + 100 = 103 is more than twice 16, so the exact need is taken.
  v.reserve(100);
  EXPECT_EQ(v.capacity(), 103u);
  v.extend_from_slice(reinterpret_cast<const vesk::u8*>("defg"), 4);
  // A null pointer is accepted with length 0 and adds nothing.
  v.extend_from_slice(nullptr, 0);
  ASSERT_EQ(v.len(), 7u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.data()), v.len()), "abcdefg");
  // The length 7 plus the largest usize overflows. The error comes back as a value and the buffer
  // keeps its capacity.
  auto r = v.try_reserve(~usize{0});
  ASSERT_TRUE(r.is_err());
  EXPECT_TRUE(r.error().is_capacity_overflow());
  EXPECT_EQ(v.capacity(), 103u);
}

TEST(Vec, OverAlignedElementsAreAligned) {
  struct alignas(64) Wide {
    vesk::u32 x;
  };
  Vec<Wide> v;
  for (vesk::u32 i = 0; i < 9; ++i) {
    v.push(Wide{i});
    // Tested after each push, because growth moves the elements to a new buffer that has to be
    // aligned again.
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % 64, 0u);
  }
  for (vesk::u32 i = 0; i < 9; ++i) EXPECT_EQ(v[i].x, i);
}

// Counts live instances, so that every element is destroyed exactly once.
struct Tracked {
  static inline int live = 0;
  explicit Tracked(int v) : value(v) { ++live; }
  // The moved-from object still runs its destructor later, so a move counts as one more live
  // instance.
  Tracked(Tracked&& o) noexcept : value(o.value) { ++live; }
  ~Tracked() { --live; }
  int value;
};

TEST(Vec, MovesAndDropsOwnTheElements) {
  ASSERT_EQ(Tracked::live, 0);
  {
    Vec<Tracked> a;
    for (int i = 0; i < 10; ++i) a.push(Tracked(i));
    EXPECT_EQ(Tracked::live, 10);
    Vec<Tracked> b(static_cast<Vec<Tracked>&&>(a));
    EXPECT_EQ(a.len(), 0u);
    // The buffer went over to b. Had a kept it, both destructors would release the same elements.
    EXPECT_EQ(a.capacity(), 0u);
    EXPECT_EQ(b.len(), 10u);
    EXPECT_EQ(b[9].value, 9);
    Vec<Tracked> c;
    c.push(Tracked(-1));
    // The assignment has to destroy c's own element first: 11 live instances become 10.
    c = static_cast<Vec<Tracked>&&>(b);
    EXPECT_EQ(Tracked::live, 10);
    EXPECT_EQ(c[0].value, 0);
    // Destroys the elements but keeps the buffer for reuse.
    c.clear();
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_GE(c.capacity(), 10u);
    // Leaves one element alive, so the final count of 0 depends on the destructor of c.
    c.push(Tracked(7));
  }
  EXPECT_EQ(Tracked::live, 0);
}

}  // namespace
}  // namespace vesk_test
