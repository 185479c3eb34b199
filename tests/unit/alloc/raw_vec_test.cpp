// Growable buffers: the growth rule, reservations, their overflow and
// allocation errors, creation with a capacity and release.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "alloc/src/alloc/alloc.h"
#include "alloc/src/raw_vec/raw_vec.h"
#include "malloc_spy.h"

namespace vesk_test {
namespace {

using vesk::usize;
using vesk::alloc::collections::TryReserveError;
using vesk::alloc::raw_vec::AllocInit;
using vesk::alloc::raw_vec::RawVecInner;
using vesk::core::alloc::Layout;

constexpr Layout kByte{1, 1};
// The largest usize: the capacity reported for zero-size elements, and an addition that wraps with
// a length of 1 or more. The overflow limits below, such as 0x7FFFFFFF bytes, are those of a
// 32-bit usize.
constexpr usize kMax = ~usize{0};

// A buffer released at the end of the test.
struct Buffer {
  // Capacity 0 takes the constructor that needs only an alignment, so the buffer starts without a
  // block. Other capacities go through with_capacity, which gives exactly that number and lets a
  // test start from 3 or 5 elements.
  explicit Buffer(Layout e, usize capacity = 0)
      : elem(e), raw(capacity == 0 ? RawVecInner(e.align) : RawVecInner::with_capacity(capacity, e)) {}
  // The element layout is handed back on release, so elem must be the layout that raw was grown
  // with.
  ~Buffer() { raw.deallocate(elem); }
  usize cap() const { return raw.capacity(elem.size); }
  Layout elem;
  RawVecInner raw;
};

// The minimum depends on the element size: 8 for one byte, 4 up to 1024 bytes and 1 above that.
// The 1024 and 1025 rows sit on the two sides of the last boundary.
TEST(RawVecGrowth, FirstElementGetsTheMinimumCapacity) {
  const struct {
    Layout elem;
    usize first;
  } cases[] = {{{1, 1}, 8},    {{2, 2}, 4},    {{12, 4}, 4}, {{1024, 8}, 4},
               {{1025, 1}, 1}, {{2000, 8}, 1}, {{3, 1}, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "element size " << c.elem.size);
    Buffer b(c.elem);
    b.raw.grow_one(c.elem);
    EXPECT_EQ(b.cap(), c.first);
    EXPECT_NE(b.raw.ptr(), nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.raw.ptr()) % c.elem.align, 0u);
  }
}

// Since grow_one is given no length, it treats the buffer as full. Each round therefore fills the
// whole capacity before asking for one more element.
TEST(RawVecGrowth, FullBufferDoublesAndKeepsItsContents) {
  const struct {
    Layout elem;
    usize caps[4];
  } cases[] = {{{1, 1}, {8, 16, 32, 64}}, {{12, 4}, {4, 8, 16, 32}}, {{2000, 8}, {1, 2, 4, 8}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "element size " << c.elem.size);
    Buffer b(c.elem);
    usize len = 0;
    for (usize expected : c.caps) {
      b.raw.grow_one(c.elem);
      ASSERT_EQ(b.cap(), expected);
      // Bytes from the round before must have survived the move. In the first round len is 0 and
      // nothing is compared. The period 251 does not divide a power of two, so contents shifted
      // by, say, 256 bytes would not match.
      for (usize i = 0; i < len * c.elem.size; ++i)
        ASSERT_EQ(b.raw.ptr()[i], static_cast<vesk::u8>(i % 251)) << "byte " << i;
      for (usize i = len * c.elem.size; i < expected * c.elem.size; ++i)
        b.raw.ptr()[i] = static_cast<vesk::u8>(i % 251);
      len = expected;
    }
  }
}

// With capacity 8 and length 3, adding 10 requires 13 and doubling gives 16, so 16 wins; adding
// 100 requires 103, which beats 16. Adding 5 fits exactly and must change nothing.
TEST(RawVecGrowth, ReserveTakesTheLargestOfDoubleRequiredAndMinimum) {
  const struct {
    Layout elem;
    usize cap, len, additional, expected;
  } cases[] = {
      {kByte, 8, 3, 10, 16}, {kByte, 8, 3, 100, 103}, {kByte, 8, 3, 5, 8},     {kByte, 8, 8, 0, 8},
      {kByte, 0, 0, 1, 8},   {kByte, 0, 0, 9, 9},     {kByte, 0, 0, 0, 0},     {{12, 4}, 0, 0, 2, 4},
      {{4, 4}, 5, 5, 1, 10}, {{4, 4}, 5, 5, 6, 11},   {{2000, 8}, 0, 0, 1, 1}, {{2000, 8}, 3, 3, 1, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.elem.size << " cap " << c.cap << " len " << c.len << " +"
                                    << c.additional);
    Buffer b(c.elem, c.cap);
    ASSERT_EQ(b.cap(), c.cap);
    vesk::u8* before = b.raw.ptr();
    b.raw.reserve(c.len, c.additional, c.elem);
    EXPECT_EQ(b.cap(), c.expected);
    // When the spare room already covers the request, the block must not move either.
    if (c.expected == c.cap) {
      EXPECT_EQ(b.raw.ptr(), before);
    }

    // A second buffer is needed because the first may have grown. The fallible call has to reach
    // the same capacity as reserve.
    Buffer t(c.elem, c.cap);
    EXPECT_TRUE(t.raw.try_reserve(c.len, c.additional, c.elem).is_ok());
    EXPECT_EQ(t.cap(), c.expected);
  }
}

// Two overflows are covered: the element count wrapping, as in 5 + (kMax - 4), and the byte size
// passing 0x7FFFFFFF rounded down to the alignment. At alignment 16 that limit is 0x7FFFFFF0, so
// 0x07FFFFFF elements of 16 bytes fit and 0x08000000 do not.
TEST(RawVecGrowth, OverflowIsACapacityOverflowError) {
  const struct {
    const char* what;
    Layout elem;
    usize cap, len, additional;
  } cases[] = {
      {"len + additional wraps", kByte, 8, 8, kMax},
      {"len + additional wraps, large len", kByte, 8, 5, kMax - 4},
      {"byte size above 0x7FFFFFFF", kByte, 0, 0, 0x80000000u},
      {"byte size above the limit for the alignment", {4, 4}, 0, 0, 0x20000000u},
      {"element count times size wraps", {12, 4}, 0, 0, 0x20000000u},
      {"large elements", {2000, 8}, 1, 1, 0x00200000u},
      {"one element past the limit for the alignment", {16, 16}, 0, 0, 0x08000000u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Buffer b(c.elem, c.cap);
    vesk::u8* before = b.raw.ptr();
    auto r = b.raw.try_reserve(c.len, c.additional, c.elem);
    ASSERT_TRUE(r.is_err());
    EXPECT_TRUE(r.error().is_capacity_overflow());
    EXPECT_EQ(r.error(), TryReserveError::capacity_overflow());
    // Growth called directly must find the overflow by itself, and neither failed call may touch
    // the capacity or the pointer.
    auto g = b.raw.grow_amortized(c.len, c.additional, c.elem);
    ASSERT_TRUE(g.is_err());
    EXPECT_TRUE(g.error().is_capacity_overflow());
    EXPECT_EQ(b.cap(), c.cap);
    EXPECT_EQ(b.raw.ptr(), before);
  }
}

TEST(RawVecGrowth, LargestSizeWithinTheLimitIsNotAnOverflow) {
  // 0x7FFFFFF0 bytes at alignment 16 is allowed; the allocator may still refuse.
  MallocSpy spy;
  // The refusal keeps the test from really asking for almost 2 GiB. An allocation error instead of
  // a capacity overflow proves that the size check let the request through.
  spy.refuse_memalign(1);
  Buffer b({16, 16});
  auto r = b.raw.try_reserve(0, 0x7FFFFFF0u / 16, b.elem);
  ASSERT_TRUE(r.is_err());
  EXPECT_FALSE(r.error().is_capacity_overflow());
  EXPECT_EQ(r.error().layout(), (Layout{0x7FFFFFF0u, 16}));
}

// Zero-size elements have capacity kMax from the start, and the pointer is just the alignment used
// as an address. Alignment 16 matters here, because a request at that alignment would reach
// posix_memalign and be counted.
TEST(RawVecGrowth, ZeroSizeElementsNeverAllocate) {
  const Layout zst{0, 16};
  MallocSpy spy;
  RawVecInner v(zst.align);
  EXPECT_EQ(v.capacity(zst.size), kMax);
  EXPECT_EQ(v.ptr(), reinterpret_cast<vesk::u8*>(16));
  EXPECT_TRUE(v.try_reserve(0, 1000, zst).is_ok());
  // kMax - kMax leaves 0 spare elements, which is enough for 0 more.
  EXPECT_TRUE(v.try_reserve(kMax, 0, zst).is_ok());
  // Growing can only be needed once kMax elements are exceeded, so for this layout it is an
  // overflow whatever the arguments.
  auto grown = v.grow_amortized(0, 1, zst);
  ASSERT_TRUE(grown.is_err());
  EXPECT_TRUE(grown.error().is_capacity_overflow());
  // Only kMax - 5 elements are left, fewer than the kMax requested.
  auto r = v.try_reserve(5, kMax, zst);
  ASSERT_TRUE(r.is_err());
  EXPECT_TRUE(r.error().is_capacity_overflow());

  auto made = RawVecInner::try_allocate_in(1000, AllocInit::Zeroed, zst);
  ASSERT_TRUE(made.is_ok());
  EXPECT_EQ(made.value().ptr(), reinterpret_cast<vesk::u8*>(16));
  // Address 16 is not a block, so releasing it must not reach free.
  made.value().deallocate(zst);
  v.deallocate(zst);
  EXPECT_EQ(spy.memalign_count(), 0u);
  EXPECT_EQ(spy.free_count(), 0u);
}

TEST(RawVecGrowth, RefusedGrowthLeavesTheBufferUnchanged) {
  // Alignment 16 sends every request through posix_memalign, which refuses.
  const Layout elem{16, 16};
  Buffer b(elem, 4);
  std::memset(b.raw.ptr(), 0x77, 64);
  vesk::u8* before = b.raw.ptr();
  // Created after the first allocation, so that it sees only the growth. It is also destroyed
  // before the buffer is released.
  MallocSpy spy;
  spy.refuse_memalign(1);
  auto r = b.raw.try_reserve(4, 1, elem);
  ASSERT_TRUE(r.is_err());
  EXPECT_FALSE(r.error().is_capacity_overflow());
  // Length 4 plus 1 requires 5, doubling gives 8, and 8 elements of 16 bytes make the 128 in the
  // error.
  EXPECT_EQ(r.error(), TryReserveError::alloc_error(Layout{128, 16}));
  EXPECT_EQ(r.error().layout(), (Layout{128, 16}));
  EXPECT_EQ(b.cap(), 4u);
  EXPECT_EQ(b.raw.ptr(), before);
  EXPECT_EQ(spy.times_freed(before), 0u);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(before[i], 0x77);
  // The next attempt succeeds and moves the contents.
  ASSERT_TRUE(b.raw.try_reserve(4, 1, elem).is_ok());
  EXPECT_EQ(b.cap(), 8u);
  // Byte 63 is the last one of the old 64-byte block.
  EXPECT_EQ(b.raw.ptr()[63], 0x77);
}

TEST(RawVecAllocate, CapacityIsExactAndZeroedMemoryIsZero) {
  const struct {
    Layout elem;
    usize capacity;
  } cases[] = {{kByte, 13}, {{12, 4}, 3}, {{32, 32}, 5}, {{2000, 8}, 7}, {{1, 1}, 4096}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.capacity << " x " << c.elem.size);
    usize bytes = c.capacity * c.elem.size;
    // Blocks of the same size are dirtied and freed first, so that memory reused by the allocator
    // holds 0xEE and a missing zero fill would show.
    for (int k = 0; k < 4; ++k) {
      vesk::u8* d = __veskc::__rdl_alloc(bytes, c.elem.align);
      std::memset(d, 0xEE, bytes);
      __veskc::__rdl_dealloc(d, bytes, c.elem.align);
    }
    for (AllocInit init : {AllocInit::Uninitialized, AllocInit::Zeroed}) {
      auto r = RawVecInner::try_allocate_in(c.capacity, init, c.elem);
      ASSERT_TRUE(r.is_ok());
      // r still holds the same pointer as v, so the block is released through v alone.
      RawVecInner v = r.value();
      EXPECT_EQ(v.capacity(c.elem.size), c.capacity);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.ptr()) % c.elem.align, 0u);
      if (init == AllocInit::Zeroed) {
        usize nonzero = 0;
        // Counting gives one failure per block instead of one for each wrong byte.
        for (usize i = 0; i < bytes; ++i) nonzero += v.ptr()[i] != 0;
        EXPECT_EQ(nonzero, 0u);
      }
      // Writes to the full requested size before the release.
      std::memset(v.ptr(), 1, bytes);
      v.deallocate(c.elem);
    }
  }
}

// Here the element has a size and only the count is zero, so the capacity is 0 and not kMax. The
// pointer is again the alignment, which deallocate must leave alone.
TEST(RawVecAllocate, CapacityZeroIsDanglingWithoutAllocatorCall) {
  for (AllocInit init : {AllocInit::Uninitialized, AllocInit::Zeroed}) {
    MallocSpy spy;
    auto r = RawVecInner::try_allocate_in(0, init, Layout{32, 16});
    ASSERT_TRUE(r.is_ok());
    EXPECT_EQ(r.value().capacity(32), 0u);
    EXPECT_EQ(r.value().ptr(), reinterpret_cast<vesk::u8*>(16));
    r.value().deallocate(Layout{32, 16});
    EXPECT_EQ(spy.memalign_count(), 0u);
    EXPECT_EQ(spy.free_count(), 0u);
  }
}

TEST(RawVecAllocate, ErrorsCarryTheirKind) {
  auto overflow = RawVecInner::try_allocate_in(0x80000000u, AllocInit::Uninitialized, kByte);
  ASSERT_TRUE(overflow.is_err());
  EXPECT_TRUE(overflow.error().is_capacity_overflow());
  // 0x40000000 times 8 is 2^33, which is 0 in 32 bits. An unchecked product would look like an
  // empty request and succeed.
  auto wraps = RawVecInner::try_allocate_in(0x40000000u, AllocInit::Zeroed, Layout{8, 8});
  ASSERT_TRUE(wraps.is_err());
  EXPECT_TRUE(wraps.error().is_capacity_overflow());

  for (AllocInit init : {AllocInit::Uninitialized, AllocInit::Zeroed}) {
    MallocSpy spy;
    spy.refuse_memalign(1);
    auto refused = RawVecInner::try_allocate_in(10, init, Layout{16, 16});
    ASSERT_TRUE(refused.is_err());
    EXPECT_EQ(refused.error(), TryReserveError::alloc_error(Layout{160, 16}));
    // A refused request is recorded too, so a count of 1 shows that there was no retry, and that
    // zeroed memory at this alignment also comes from posix_memalign.
    ASSERT_EQ(spy.memalign_count(), 1u);
    EXPECT_EQ(spy.memalign_call(0).size, 160u);
  }
}

TEST(RawVecAllocate, DeallocateReleasesTheBlockOnce) {
  const Layout elem{48, 16};
  RawVecInner v = RawVecInner::with_capacity(3, elem);
  // Saved first, because deallocate resets the pointer to the dangling address.
  vesk::u8* p = v.ptr();
  MallocSpy spy;
  v.deallocate(elem);
  EXPECT_EQ(spy.times_freed(p), 1u);
  EXPECT_EQ(v.capacity(elem.size), 0u);
  EXPECT_EQ(v.ptr(), reinterpret_cast<vesk::u8*>(16));
  // With capacity back at 0, a second release is a no-op.
  v.deallocate(elem);
  EXPECT_EQ(spy.free_count(), 1u);
}

// The arguments are the new layout, the current block and its size in bytes. A null block means a
// first allocation, and a new size of 0 yields the alignment as the address.
TEST(RawVecFinishGrow, AllocatesResizesOrDangles) {
  auto dangling = vesk::alloc::raw_vec::finish_grow(Layout{0, 8}, nullptr, 0);
  ASSERT_TRUE(dangling.is_ok());
  EXPECT_EQ(dangling.value(), reinterpret_cast<vesk::u8*>(8));

  auto fresh = vesk::alloc::raw_vec::finish_grow(Layout{10, 2}, nullptr, 0);
  ASSERT_TRUE(fresh.is_ok());
  std::memcpy(fresh.value(), "0123456789", 10);
  // On success the old block belongs to the resize, so only the returned pointer is released, with
  // the new size of 40.
  auto grown = vesk::alloc::raw_vec::finish_grow(Layout{40, 2}, fresh.value(), 10);
  ASSERT_TRUE(grown.is_ok());
  EXPECT_EQ(std::memcmp(grown.value(), "0123456789", 10), 0);
  __veskc::__vesk_dealloc(grown.value(), 40, 2);
}

using RawVecDeathTest = testing::Test;

TEST_F(RawVecDeathTest, InfallibleOverflowPanicsWithCapacityOverflow) {
  // This is a regular expression matched against the standard error of a child process, hence the
  // escaped dot. The same location is expected from each of the callers below.
  const char* report = "panicked at library/alloc/src/raw_vec/mod\\.vk:28:5:\ncapacity overflow\n";
  EXPECT_DEATH(
      {
        RawVecInner v = RawVecInner::with_capacity(8, kByte);
        v.reserve(8, kMax, kByte);
      },
      report);
  EXPECT_DEATH(
      {
        RawVecInner v(1);
        v.reserve(0, 0x80000000u, kByte);
      },
      report);
  EXPECT_DEATH({ (void)RawVecInner::with_capacity(0x20000000u, Layout{12, 4}); }, report);
  EXPECT_DEATH(
      {
        RawVecInner v(16);
        v.grow_one(Layout{0, 16});
      },
      report);
  EXPECT_DEATH(vesk::alloc::raw_vec::handle_error(TryReserveError::capacity_overflow()), report);
}

}  // namespace
}  // namespace vesk_test
