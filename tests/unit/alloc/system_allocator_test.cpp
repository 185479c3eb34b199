// The system allocator behind the fixed-name entry points: which C call serves
// a request, zeroing, the aligned reallocation fallback and its failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "alloc/src/alloc/alloc.h"
#include "malloc_spy.h"

namespace vesk_test {
namespace {

using AllocFn = vesk::u8* (*)(vesk::usize, vesk::usize);

bool aligned(const void* p, std::size_t align) { return reinterpret_cast<std::uintptr_t>(p) % align == 0; }

// Leaves freed blocks of these sizes full of non-zero bytes, so that a later
// allocation that forgot to zero would see them.
void dirty_heap(std::size_t size, std::size_t align) {
  // All eight blocks are held before the first is freed, so they are distinct. Freeing each one at
  // once could hand back the same block eight times and dirty only that one.
  vesk::u8* blocks[8];
  for (auto& b : blocks) {
    b = __veskc::__rdl_alloc(size, align);
    // A fatal assertion returns only from this helper; the calling test goes on after it.
    ASSERT_NE(b, nullptr);
    std::memset(b, 0xA5, size);
  }
  for (auto* b : blocks) __veskc::__rdl_dealloc(b, size, align);
}

// The cases pin down the choice: a plain C call is enough while the alignment is at most 8 and not
// above the size. So (8, 8) stays with malloc, while (7, 8) and (8, 16) need posix_memalign.
TEST(SystemAllocator, RoutesSmallOrOverAlignedRequestsThroughPosixMemalign) {
  // memalign_align 0: served by malloc or calloc, posix_memalign untouched.
  const struct {
    // The alignment posix_memalign receives can differ from the requested one, because it has to
    // be a multiple of the pointer size. With 4-byte pointers, (1, 2) is raised to 4, and (100,
    // 64) passes 64 as it is.
    std::size_t size, align, memalign_align;
  } cases[] = {
      {8, 16, 16}, {4, 8, 8},  {1, 2, 4}, {3, 4, 4},     {1, 1, 0},          {8, 8, 0}, {4, 4, 0},
      {24, 8, 0},  {16, 1, 0}, {2, 2, 0}, {100, 64, 64}, {4096, 4096, 4096}, {7, 8, 8},
  };
  const struct {
    const char* name;
    AllocFn fn;
  } entries[] = {{"__rdl_alloc", __veskc::__rdl_alloc},
                 {"__rdl_alloc_zeroed", __veskc::__rdl_alloc_zeroed},
                 {"__vesk_alloc", __veskc::__vesk_alloc},
                 {"__vesk_alloc_zeroed", __veskc::__vesk_alloc_zeroed}};
  for (const auto& e : entries) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << e.name << "(" << c.size << ", " << c.align << ")");
      // A new spy for each case, so that the counts below belong to this single request.
      MallocSpy spy;
      vesk::u8* p = e.fn(c.size, c.align);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(aligned(p, c.align));
      if (c.memalign_align == 0) {
        EXPECT_EQ(spy.memalign_count(), 0u);
      } else {
        // Fatal, because the next two lines read call 0, which has to exist.
        ASSERT_EQ(spy.memalign_count(), 1u);
        EXPECT_EQ(spy.memalign_call(0).align, c.memalign_align);
        EXPECT_EQ(spy.memalign_call(0).size, c.size);
      }
      // Writes the whole requested size, so a block that is too short can show up as heap damage.
      std::memset(p, 0x5A, c.size);
      // Both name families are released through the same entry point, so a block from __rdl_alloc
      // has to be valid for __vesk_dealloc.
      __veskc::__vesk_dealloc(p, c.size, c.align);
      EXPECT_EQ(spy.times_freed(p), 1u);
    }
  }
}

TEST(SystemAllocator, ZeroedAllocationClearsEveryByte) {
  // By the rule of the routing test the first five requests go to posix_memalign, which leaves the
  // memory as it finds it, so they need a separate clearing step. The last three stay with the
  // plain C calls.
  const struct {
    std::size_t size, align;
  } cases[] = {{32, 32}, {100, 32}, {4096, 32}, {70000, 32}, {1, 16}, {64, 8}, {5000, 4}, {3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " align " << c.align);
    dirty_heap(c.size, c.align);
    for (auto fn : {__veskc::__rdl_alloc_zeroed, __veskc::__vesk_alloc_zeroed}) {
      vesk::u8* p = fn(c.size, c.align);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(aligned(p, c.align));
      std::size_t nonzero = 0;
      // Counting gives one failure for a block instead of up to 70000.
      for (std::size_t i = 0; i < c.size; ++i) nonzero += p[i] != 0;
      EXPECT_EQ(nonzero, 0u);
      __veskc::__rdl_dealloc(p, c.size, c.align);
    }
  }
}

TEST(SystemAllocator, ReallocationPreservesContents) {
  // Requests that plain realloc cannot serve take a new aligned block, copy
  // min(old, new) bytes and free the old block.
  const struct {
    // The new size decides the path, not the old one: 16 to 4 at alignment 8 falls back because 8
    // is above 4, while 1000 to 8 at alignment 8 does not.
    std::size_t old_size, align, new_size;
    bool fallback;
  } cases[] = {
      {100, 64, 50, true}, {100, 64, 300, true}, {16, 16, 4096, true}, {16, 8, 4, true},  {2, 4, 1, true},
      {16, 8, 32, false},  {8, 1, 1000, false},  {1000, 8, 8, false},  {24, 4, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.old_size << " -> " << c.new_size << " align " << c.align);
    vesk::u8* old = __veskc::__vesk_alloc(c.old_size, c.align);
    ASSERT_NE(old, nullptr);
    // The pattern repeats only after 256 bytes, so a shifted copy is noticed: byte 0 is 1, byte 36
    // is 253 and byte 37 wraps to 4.
    for (std::size_t i = 0; i < c.old_size; ++i) old[i] = static_cast<vesk::u8>(i * 7 + 1);

    // The spy starts after the first allocation, whose own posix_memalign call would otherwise be
    // counted.
    MallocSpy spy;
    vesk::u8* fresh = __veskc::__vesk_realloc(old, c.old_size, c.align, c.new_size);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(aligned(fresh, c.align));
    // Growing from 100 to 300 checks 100 bytes, as the other 200 have no defined content;
    // shrinking to 50 checks 50.
    std::size_t kept = std::min(c.old_size, c.new_size);
    for (std::size_t i = 0; i < kept; ++i)
      ASSERT_EQ(fresh[i], static_cast<vesk::u8>(i * 7 + 1)) << "byte " << i;
    if (c.fallback) {
      ASSERT_EQ(spy.memalign_count(), 1u);
      EXPECT_EQ(spy.memalign_call(0).align, std::max<std::size_t>(c.align, sizeof(void*)));
      EXPECT_EQ(spy.memalign_call(0).size, c.new_size);
      // The old block is still allocated while its bytes are copied, so the new one cannot have
      // the same address.
      EXPECT_NE(fresh, old);
      EXPECT_EQ(spy.times_freed(old), 1u);
    } else {
      // The addresses are not compared here, since realloc may resize in place or move the block.
      EXPECT_EQ(spy.memalign_count(), 0u);
    }
    // The block now has the new size, and that is the size to release it with.
    __veskc::__vesk_dealloc(fresh, c.new_size, c.align);
  }
}

TEST(SystemAllocator, FailedAlignedReallocationKeepsTheOldBlock) {
  vesk::u8* old = __veskc::__rdl_alloc(100, 64);
  ASSERT_NE(old, nullptr);
  std::memset(old, 0x3C, 100);
  {
    MallocSpy spy;
    // Two refusals cover the shrinking call and the growing call that follow. The spy's scope ends
    // before the real resize further down.
    spy.refuse_memalign(2);
    EXPECT_EQ(__veskc::__rdl_realloc(old, 100, 64, 50), nullptr);
    EXPECT_EQ(__veskc::__vesk_realloc(old, 100, 64, 4000), nullptr);
    EXPECT_EQ(spy.memalign_count(), 2u);
    EXPECT_EQ(spy.times_freed(old), 0u);
  }
  for (int i = 0; i < 100; ++i) ASSERT_EQ(old[i], 0x3C) << "byte " << i;
  // The block is still usable: resize it for real, then release it.
  vesk::u8* fresh = __veskc::__rdl_realloc(old, 100, 64, 50);
  ASSERT_NE(fresh, nullptr);
  // Byte 49 is the last one that a resize to 50 has to keep.
  EXPECT_EQ(fresh[49], 0x3C);
  __veskc::__rdl_dealloc(fresh, 50, 64);
}

TEST(SystemAllocator, RefusedAlignedAllocationGivesNull) {
  MallocSpy spy;
  // Both requests need posix_memalign: 16 is above the size 8, and 32 is above 8. The zeroing
  // entry point has to test for null before it clears 64 bytes.
  spy.refuse_memalign(2);
  EXPECT_EQ(__veskc::__rdl_alloc(8, 16), nullptr);
  EXPECT_EQ(__veskc::__rdl_alloc_zeroed(64, 32), nullptr);
}

}  // namespace
}  // namespace vesk_test
