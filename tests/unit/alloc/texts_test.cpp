// The display and debug texts of allocation errors, and the layout limits.
#include <gtest/gtest.h>

#include <string>

#include "alloc/src/collections/try_reserve_error.h"
#include "core/src/alloc/layout.h"
#include "support/text.h"
#include "vesk/fmt/format.h"

namespace vesk_test {
namespace {

using vesk::alloc::collections::TryReserveError;
using vesk::core::alloc::AllocError;
using vesk::core::alloc::Layout;
using vesk::core::alloc::LayoutError;

template <class T>
std::string display(const T& v) {
  return formatted<"{}">(v);
}
template <class T>
std::string debug(const T& v) {
  return formatted<"{:?}">(v);
}

TEST(AllocTexts, ErrorDisplayAndDebug) {
  EXPECT_EQ(display(TryReserveError::capacity_overflow()),
            "memory allocation failed because the computed capacity exceeded the collection's maximum");
  // The layout is kept in the error but does not appear in its text.
  EXPECT_EQ(display(TryReserveError::alloc_error(Layout{64, 8})),
            "memory allocation failed because the memory allocator returned an error");
  EXPECT_EQ(display(LayoutError{}), "invalid parameters to Layout::from_size_align");
  EXPECT_EQ(debug(LayoutError{}), "LayoutError");
  EXPECT_EQ(display(AllocError{}), "memory allocation failed");
}

TEST(AllocTexts, TryReserveErrorKeepsTheRefusedLayout) {
  // The layouts are built directly, without from_size_align, and include the largest size for
  // alignment 1 and a size of zero. Each has to come back unchanged from the error.
  const Layout layouts[] = {{1, 1}, {0x7FFFFFFF, 1}, {160, 16}, {0, 4096}};
  for (const Layout& l : layouts) {
    TryReserveError e = TryReserveError::alloc_error(l);
    EXPECT_FALSE(e.is_capacity_overflow());
    EXPECT_EQ(e.layout(), l);
    // An allocation error differs from a capacity overflow whatever layout it holds, even one of
    // size 0.
    EXPECT_NE(e, TryReserveError::capacity_overflow());
  }
  EXPECT_TRUE(TryReserveError::capacity_overflow().is_capacity_overflow());
}

TEST(Layout, FromSizeAlignLimits) {
  const struct {
    // A layout is accepted when the alignment is a power of two and the size is at most 0x80000000
    // minus the alignment, so that rounding up stays within 0x80000000. For alignment 16 the last
    // good size is 0x7FFFFFF0; for alignment 0x80000000 only size 0 is left. Alignments 0, 3 and
    // 12 fail for every size.
    vesk::usize size, align;
    bool ok;
  } cases[] = {
      {0, 1, true},
      {0x7FFFFFFF, 1, true},
      {0x80000000u, 1, false},
      {0x7FFFFFFE, 2, true},
      {0x7FFFFFFF, 2, false},
      {0x7FFFFFF0, 16, true},
      {0x7FFFFFF1, 16, false},
      {0, 0x80000000u, true},
      {1, 0x80000000u, false},
      {8, 0, false},
      {8, 3, false},
      {8, 12, false},
      {0xFFFFFFFFu, 1, false},
      {4096, 4096, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " align " << c.align);
    auto r = Layout::from_size_align(c.size, c.align);
    ASSERT_EQ(r.is_ok(), c.ok);
    // The value exists only in a successful result, so it is read only then.
    if (c.ok) {
      EXPECT_EQ(r.value(), (Layout{c.size, c.align}));
    }
  }
}

}  // namespace
}  // namespace vesk_test
