// IoSlice and IoSliceMut: the C library's iovec layout, advancing single
// slices and lists, and the Debug form.
#include <gtest/gtest.h>

#include <stddef.h>
#include <sys/uio.h>

#include <string>
#include <vector>

#include "std/src/io/io_slice.h"
#include "support/text.h"

namespace vesk_test {
namespace {

using vesk::u8;
using vesk::usize;
using vesk::std::io::IoSlice;
using vesk::std::io::IoSliceMut;

// Compares the slice types with iovec in size and field order, then advances single slices and
// lists, prints them, and ends with the calls that must abort. advance_slices reports through its
// first two arguments: the pointer moves past the dropped slices and the count goes down, so the
// tests pass named variables and read them back. The equal sizes asserted here are what let an
// array of slices be walked as an array of iovec.
static_assert(sizeof(IoSlice) == sizeof(iovec) && sizeof(IoSliceMut) == sizeof(iovec));

TEST(IoSlice, AnArrayIsAnIovecArray) {
  u8 a[3], b[5];
  IoSliceMut slices[] = {IoSliceMut(a, 3), IoSliceMut(b, 5)};
  const iovec* v = reinterpret_cast<const iovec*>(slices);
  EXPECT_EQ(v[0].iov_base, a);
  EXPECT_EQ(v[0].iov_len, 3u);
  // Index 1 lands on the second slice only if the two element sizes agree.
  EXPECT_EQ(v[1].iov_base, b);
  EXPECT_EQ(v[1].iov_len, 5u);
}

TEST(IoSlice, AdvanceDropsBytesFromTheFront) {
  IoSlice s(vesk::Str("hello"));
  s.advance(2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data()), s.len()), "llo");
  s.advance(3);
  EXPECT_EQ(s.len(), 0u);
  EXPECT_EQ(s.as_slice().len(), 0u);
}

// (lengths of the list, bytes to drop) -> (slices left, bytes left in the first)
TEST(IoSlice, AdvanceSlicesDropsWholeSlicesThenPartOfTheNext) {
  // Dropping 8 from {3, 4, 5} uses up the 3 and the 4 and takes 1 from the 5, so one slice of 4 is
  // left. Empty slices that reach the front go as well, even for n = 0.
  const struct {
    std::vector<usize> lengths;
    usize n;
    usize left;
    usize first;
  } cases[] = {
      {{3, 4, 5}, 0, 3, 3},  {{3, 4, 5}, 2, 3, 1}, {{3, 4, 5}, 3, 2, 4}, {{3, 4, 5}, 8, 1, 4},
      {{3, 4, 5}, 12, 0, 0}, {{0, 0, 2}, 0, 1, 2}, {{0, 0, 0}, 0, 0, 0}, {{2, 0, 3}, 2, 1, 3},
  };
  static const u8 bytes[16] = {};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    std::vector<IoSlice> storage;
    for (usize len : c.lengths) storage.emplace_back(bytes, len);
    IoSlice* slices = storage.data();
    usize count = storage.size();
    IoSlice::advance_slices(slices, count, c.n);
    EXPECT_EQ(count, c.left);
    // With no slice left the pointer stands at the end of storage and must not be read.
    if (count > 0) {
      EXPECT_EQ(slices[0].len(), c.first);
    }
    EXPECT_EQ(slices, storage.data() + (storage.size() - count));
  }
}

TEST(IoSlice, Debug) {
  u8 hi[] = {'h', 'i'};
  EXPECT_EQ(formatted<"{:?}">(IoSlice(hi, 2)), "[104, 105]");
  EXPECT_EQ(formatted<"{:?}">(IoSliceMut(hi, 2)), "[104, 105]");
  EXPECT_EQ(formatted<"{:?}">(IoSlice(hi, 0)), "[]");
}

TEST(IoSliceDeathTest, AdvancingBeyondTheEndPanics) {
  u8 bytes[4] = {};
  IoSlice one(bytes, 4);
  EXPECT_DEATH(one.advance(5), "advancing IoSlice beyond its length");
  IoSliceMut mut(bytes, 4);
  EXPECT_DEATH(mut.advance(5), "advancing IoSliceMut beyond its length");
  IoSlice list[] = {IoSlice(bytes, 2), IoSlice(bytes, 2)};
  IoSlice* slices = list;
  usize count = 2;
  EXPECT_DEATH(IoSlice::advance_slices(slices, count, 5), "advancing io slices beyond their length");
  IoSliceMut mut_list[] = {IoSliceMut(bytes, 1)};
  IoSliceMut* mut_slices = mut_list;
  usize mut_count = 1;
  EXPECT_DEATH(IoSliceMut::advance_slices(mut_slices, mut_count, 2),
               "advancing io slices beyond their length");
}

}  // namespace
}  // namespace vesk_test
