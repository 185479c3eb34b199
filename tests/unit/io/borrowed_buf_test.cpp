// BorrowedBuf and its cursor: what counts as filled through copies and
// reborrows, when memory gets zeroed, and the Debug form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/src/io/borrowed_buf.h"
#include "support/text.h"

namespace vesk_test {
namespace {

using vesk::u8;
using vesk::core::io::borrowed_buf::BorrowedBuf;
using vesk::core::io::borrowed_buf::BorrowedCursor;

// Copies out the filled prefix alone, so bytes of the storage that were not written never enter a
// comparison.
std::string filled(const BorrowedBuf& b) {
  return std::string(reinterpret_cast<const char*>(b.filled().data()), b.filled().len());
}

// Both cursors write to one buffer, but each counts from where it was made. The outer one starts
// at 0 and the reborrowed one at 2, so three more bytes give 3 written for the inner and 5 for the
// outer, with 8 - 5 = 3 left.
TEST(BorrowedBuf, CursorsAppendToTheBufferAndCountFromTheirOwnStart) {
  u8 storage[8];
  BorrowedBuf buf = BorrowedBuf::from_uninit(storage, sizeof storage);
  BorrowedCursor outer = buf.unfilled();
  EXPECT_EQ(outer.capacity(), 8u);
  outer.append(reinterpret_cast<const u8*>("ab"), 2);
  BorrowedCursor inner = outer.reborrow();
  // A write through the raw pointer is not counted until advance_unchecked reports it.
  std::memcpy(inner.as_mut(), "cde", 3);
  inner.advance_unchecked(3);
  EXPECT_EQ(inner.written(), 3u);
  EXPECT_EQ(outer.written(), 5u);
  EXPECT_EQ(outer.capacity(), 3u);
  EXPECT_EQ(buf.len(), 5u);
  EXPECT_EQ(filled(buf), "abcde");
  buf.clear();
  EXPECT_EQ(buf.len(), 0u);
  EXPECT_EQ(buf.unfilled().capacity(), 8u);
}

TEST(BorrowedBuf, EnsureInitZeroesOnlyMemoryNotKnownToBeInitialised) {
  u8 storage[6];
  // The pattern tells bytes left alone from bytes set to zero.
  std::memset(storage, 0xAA, sizeof storage);
  BorrowedBuf init = BorrowedBuf::from_init(storage, sizeof storage);
  EXPECT_TRUE(init.is_init());
  init.unfilled().ensure_init();
  EXPECT_EQ(storage[0], 0xAA);

  // The same storage again, still full of 0xAA, but now declared uninitialised. Zeroing has to
  // start behind the filled byte: index 0 keeps 'x' and indexes 1 to 5 become 0.
  BorrowedBuf uninit = BorrowedBuf::from_uninit(storage, sizeof storage);
  BorrowedCursor c = uninit.unfilled();
  c.append(reinterpret_cast<const u8*>("x"), 1);
  EXPECT_FALSE(c.is_init());
  c.ensure_init();
  EXPECT_TRUE(uninit.is_init());
  EXPECT_EQ(storage[0], 'x');
  for (int i = 1; i < 6; ++i) EXPECT_EQ(storage[i], 0) << i;
}

TEST(BorrowedBuf, Debug) {
  u8 storage[8];
  BorrowedBuf buf = BorrowedBuf::from_uninit(storage, sizeof storage);
  EXPECT_EQ(formatted<"{:?}">(buf), "BorrowedBuf { init: false, filled: 0, capacity: 8 }");
  buf.unfilled().append(reinterpret_cast<const u8*>("abc"), 3);
  buf.set_init();
  EXPECT_EQ(formatted<"{:?}">(buf), "BorrowedBuf { init: true, filled: 3, capacity: 8 }");
}

TEST(BorrowedBufDeathTest, AppendingMoreThanTheCapacityPanics) {
  u8 storage[2];
  BorrowedBuf buf = BorrowedBuf::from_uninit(storage, sizeof storage);
  EXPECT_DEATH(buf.unfilled().append(reinterpret_cast<const u8*>("abc"), 3),
               "appended bytes exceed the cursor's capacity");
}

}  // namespace
}  // namespace vesk_test
