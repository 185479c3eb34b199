// Result: the operations that map, take and unwrap a result, move-only sides
// destroyed exactly once, and the panics of the failing unwrap forms.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "core/src/result/result.h"
#include "support/tracked.h"
#include "vesk/fmt.h"

namespace vesk_test {
namespace {

using vesk::Err;
using vesk::Ok;
using vesk::Option;
using vesk::Result;
using vesk::Str;

// Both sides must be trivially copyable for the Result to be so.
static_assert(std::is_trivially_copyable_v<Result<int, vesk::u8>>);
static_assert(std::is_trivially_copyable_v<Result<vesk::Unit, Str>>);
// One move-only side is enough to take copying away, while move assignment must remain: the drop
// test below assigns an Err over an Ok.
static_assert(!std::is_copy_constructible_v<Result<Tracked, int>>);
static_assert(std::is_move_assignable_v<Result<Tracked, int>>);
// Usable in constant expressions.
static_assert(Result<int, int>(Ok(3)).map([](int v) { return v * 2; }).unwrap_or(0) == 6);
static_assert(Result<int, int>(Err(4)).map_err([](int e) { return e + 1; }).error() == 5);

using R = Result<int, int>;
// Each call makes a fresh temporary, so the operations below run on rvalues and no check sees what
// an earlier one left behind.
R ok3() { return Ok(3); }
R err4() { return Err(4); }

TEST(Result, EachOperationActsOnItsSideAndPassesTheOtherThrough) {
  // Shared by all four closures, so the total shows that none ran for the side it does not handle.
  int calls = 0;
  auto twice = [&](int v) {
    ++calls;
    // Returning a double makes map change the value type as well: 3 becomes 7.5.
    return v * 2.5;
  };
  auto to_text = [&](int e) {
    ++calls;
    return e == 4 ? Str("four") : Str("other");
  };
  auto halve = [&](int v) -> R {
    ++calls;
    // An odd input comes back as the error itself, so 3 gives Err(3), which cannot be confused
    // with the 4 that err4 passes through.
    if (v % 2 != 0) return Err(v);
    return Ok(v / 2);
  };
  auto recover = [&](int e) -> R {
    ++calls;
    return Ok(e * 10);
  };

  Result<double, int> mapped = ok3().map(twice);
  EXPECT_EQ(mapped.value(), 7.5);
  EXPECT_EQ(err4().map(twice).error(), 4);
  Result<int, Str> renamed = err4().map_err(to_text);
  EXPECT_EQ(renamed.error(), Str("four"));
  EXPECT_EQ(ok3().map_err(to_text).value(), 3);
  EXPECT_EQ(ok3().and_then(halve).error(), 3);
  EXPECT_EQ(R(Ok(8)).and_then(halve).value(), 4);
  EXPECT_EQ(err4().and_then(halve).error(), 4);
  EXPECT_EQ(err4().or_else(recover).value(), 40);
  EXPECT_EQ(ok3().or_else(recover).value(), 3);
  // Called once each where the side matched: map, map_err, two and_then, or_else.
  EXPECT_EQ(calls, 5);

  EXPECT_EQ(ok3().ok(), Option<int>(3));
  EXPECT_TRUE(err4().ok().is_none());
  EXPECT_EQ(err4().err(), Option<int>(4));
  EXPECT_TRUE(ok3().err().is_none());
  EXPECT_EQ(ok3().unwrap_or(9), 3);
  EXPECT_EQ(err4().unwrap_or(9), 9);
  EXPECT_EQ(err4().unwrap_or_else([](int e) { return -e; }), -4);
  // Had the closure run, it would have returned 6 and left calls at 6; the value and the count
  // both rule that out.
  EXPECT_EQ(ok3().unwrap_or_else([&](int) { return ++calls; }), 3);
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(ok3().is_ok_and([](int v) { return v == 3; }));
  // The predicate accepts everything, so the false can only come from the result being an Err.
  EXPECT_FALSE(err4().is_ok_and([](int) { return true; }));
  EXPECT_TRUE(err4().is_err_and([](int e) { return e == 4; }));
  EXPECT_EQ(ok3().unwrap(), 3);
  EXPECT_EQ(err4().unwrap_err(), 4);
}

// Values and errors that own something are moved through every operation,
// never copied, and destroyed exactly once.
TEST(Result, MoveOnlySidesAreDestroyedOnce) {
  using T = Result<Tracked, Tracked>;
  // One log per value followed: a is mapped, b is overwritten, c is the error that replaces b, and
  // d is taken out of a temporary.
  DropLog a, b, c, d;
  {
    T r = Ok(Tracked(a, 1));
    // The closure takes its argument by value and builds a second Tracked on the same log. The
    // argument dies with the call, giving the first drop, and the new value 2 adds the second when
    // taken leaves the scope.
    Tracked taken = static_cast<T&&>(r).map([](Tracked t) { return Tracked(*t.log, t.value + 1); }).value();
    EXPECT_EQ(a.drops, 1);  // the mapped-from value
    EXPECT_EQ(taken.value, 2);
  }
  EXPECT_EQ(a.drops, 2);
  {
    T r = Ok(Tracked(b, 1));
    r = Err(Tracked(c, 2));  // destroys the value it replaces
    EXPECT_EQ(b.drops, 1);
    // The temporary that carried the error is gone by now, but its value lives on in r, so nothing
    // has been dropped.
    EXPECT_EQ(c.drops, 0);
    T moved(static_cast<T&&>(r));
    EXPECT_EQ(moved.error().value, 2);
    // Asking an Err for its value discards the error. The count for c is read only after the
    // block, so it holds whether ok() or the end of moved destroys the error.
    Option<Tracked> none = static_cast<T&&>(moved).ok();
    EXPECT_TRUE(none.is_none());
  }
  EXPECT_EQ(b.drops, 1);
  EXPECT_EQ(c.drops, 1);
  {
    // The Result is a temporary that ends with this statement, so error() has to move the error
    // out; a reference into it would dangle.
    Tracked err = T(Err(Tracked(d, 7))).error();
    EXPECT_EQ(d.drops, 0);
  }
  EXPECT_EQ(d.drops, 1);
}

// The panic texts carry the other side's Debug form and the caller's line.
TEST(ResultDeathTest, FailingUnwrapFormsReportTheDebugFormAtTheCaller) {
  using RS = Result<int, Str>;
  const struct {
    // Must equal the line of the failing call, so each row keeps __LINE__ and the start of its
    // closure together.
    int line;
    void (*run)();
    const char* text;
  } cases[] = {
      {__LINE__, [] { (void)RS(Err(Str("no such file"))).unwrap(); },
       "called `Result::unwrap\\(\\)` on an `Err` value: \"no such file\""},
      {__LINE__, [] { (void)RS(Err(Str("gone"))).expect("reading the count"); },
       "reading the count: \"gone\""},
      {__LINE__, [] { (void)R(Ok(5)).unwrap_err(); },
       "called `Result::unwrap_err\\(\\)` on an `Ok` value: 5"},
      {__LINE__, [] { (void)R(Ok(6)).expect_err("expected a failure"); }, "expected a failure: 6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The death check runs the call in a child process, so one panic does not keep the later rows
    // from being tried.
    EXPECT_DEATH(c.run(), std::string("panicked at [^\n]*result_test\\.cpp:") + std::to_string(c.line) +
                              ":[0-9]+:\n" + c.text + "\n");
  }
}

}  // namespace
}  // namespace vesk_test
