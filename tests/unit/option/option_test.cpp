// Option: borrowing and consuming maps, taking and replacing, the
// conversions to Result, lazy fallbacks, and the panics of unwrap and expect.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "core/src/option/option.h"
#include "core/src/result/result.h"
#include "support/tracked.h"

namespace vesk_test {
namespace {

using vesk::None;
using vesk::Option;
using vesk::Result;
using vesk::Some;

// Trivial copyability has to follow the payload: kept for a plain integer, lost for Tracked, whose
// destruction the drop counts below rely on.
static_assert(std::is_trivially_copyable_v<Option<vesk::u64>>);
static_assert(!std::is_trivially_copyable_v<Option<Tracked>>);
// Evaluated by the compiler, so the build breaks if map or unwrap_or stops being usable in a
// constant expression. 4 maps to 5 and the fallback 0 is not used.
static_assert(Some(4).map([](int v) { return v + 1; }).unwrap_or(0) == 5);

// On an lvalue map and and_then borrow the value; on an rvalue they take it.
TEST(Option, MapBorrowsFromLvaluesAndTakesFromRvalues) {
  DropLog log;
  Option<Tracked> held(Tracked(log, 7));
  Option<int> seen = held.map([](const Tracked& t) { return t.value * 2; });
  EXPECT_EQ(seen, Some(14));
  ASSERT_TRUE(held.is_some());
  EXPECT_EQ(held.value().value, 7);
  // 7 > 9 is false, so the None comes from the closure and not from an empty held, which the next
  // check still finds holding 7.
  EXPECT_TRUE(
      held.and_then([](const Tracked& t) -> Option<int> { return t.value > 9 ? Some(t.value) : None; })
          .is_none());
  EXPECT_TRUE(held.is_some_and([](const Tracked& t) { return t.value == 7; }));

  // The cast makes held an rvalue, which is what lets the closure receive a Tracked&& and move out
  // of it; 7 becomes 8 on the way.
  Option<Tracked> moved = static_cast<Option<Tracked>&&>(held).map([](Tracked&& t) {
    Tracked out(static_cast<Tracked&&>(t));
    out.value += 1;
    return out;
  });
  EXPECT_EQ(moved.value().value, 8);
  // The value has only changed hands and now lives in moved, so destroying a moved-from Tracked
  // must not count as a drop.
  EXPECT_EQ(log.drops, 0);
  EXPECT_TRUE(Option<int>(None).map([](int v) { return v; }).is_none());
}

TEST(Option, TakeAndReplaceMoveTheValueOnce) {
  // Separate logs tell the drop of the replaced value from that of its replacement.
  DropLog first, second;
  {
    Option<Tracked> slot(Tracked(first, 1));
    Option<Tracked> taken = slot.take();
    EXPECT_TRUE(slot.is_none());
    EXPECT_EQ(taken.value().value, 1);
    // A second take finds the slot already emptied and yields None, not the 1 again.
    EXPECT_TRUE(slot.take().is_none());

    Option<Tracked> old = taken.replace(Tracked(second, 2));
    EXPECT_EQ(old.value().value, 1);
    EXPECT_EQ(taken.value().value, 2);
    // old still owns the first value, so replace must hand it out without destroying it.
    EXPECT_EQ(first.drops, 0);
  }
  EXPECT_EQ(first.drops, 1);
  EXPECT_EQ(second.drops, 1);
}

TEST(Option, ConversionsToResultAndLazyFallbacks) {
  int calls = 0;
  auto make_error = [&] {
    ++calls;
    return vesk::Str("missing");
  };
  Result<int, vesk::Str> found = Some(3).ok_or_else(make_error);
  EXPECT_EQ(found.value(), 3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Option<int>(None).ok_or_else(make_error).error(), vesk::Str("missing"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Option<int>(None).ok_or(5).error(), 5);
  EXPECT_EQ(Some(2).ok_or(5).value(), 2);

  // With calls at 1, the closure would return 2 as well, so only the count on the next line shows
  // that it did not run.
  EXPECT_EQ(Some(2).unwrap_or_else([&] { return ++calls; }), 2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Option<int>(None).unwrap_or_else([] { return 9; }), 9);
  EXPECT_EQ(Option<int>(None).unwrap_or(4), 4);
  EXPECT_EQ(Some(2).expect("present"), 2);
}

TEST(OptionDeathTest, UnwrapAndExpectReportAtTheCaller) {
  const struct {
    // Taken from __LINE__ on the same row as the closure, so a row must stay on one line for the
    // reported position to match.
    int line;
    void (*run)();
    const char* text;
  } cases[] = {
      {__LINE__, [] { (void)Option<int>(None).unwrap(); }, "called `Option::unwrap\\(\\)` on a `None` value"},
      {__LINE__, [] { (void)Option<int>(None).expect("the port is set"); }, "the port is set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The text is spliced in as a regular expression, which is why its parentheses are escaped in
    // the table. The column may be any number.
    EXPECT_DEATH(c.run(), std::string("panicked at [^\n]*option_test\\.cpp:") + std::to_string(c.line) +
                              ":[0-9]+:\n" + c.text + "\n");
  }
}

}  // namespace
}  // namespace vesk_test
