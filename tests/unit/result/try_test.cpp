// VESK_TRY: an error or a None returns from the enclosing function at once,
// converted to its return type; otherwise the value is the expression's.
#include <gtest/gtest.h>

#include "core/src/ops/try_trait.h"
#include "support/tracked.h"

namespace vesk_test {
namespace {

using vesk::Err;
using vesk::None;
using vesk::Ok;
using vesk::Option;
using vesk::Result;

struct ParseError {
  int at;
};
// A wider error that a narrower one converts to.
struct ConfigError {
  ConfigError(ParseError e) : at(e.at), from_parse(true) {}
  int at;
  bool from_parse;
};

Result<int, ParseError> digit(char c, int at) {
  if (c < '0' || c > '9') return Err(ParseError{at});
  return Ok(c - '0');
}

int steps = 0;

Result<int, ConfigError> two_digits(const char* s) {
  int tens = VESK_TRY(digit(s[0], 0));
  ++steps;
  int ones = VESK_TRY(digit(s[1], 1));
  ++steps;
  return Ok(tens * 10 + ones);
}

TEST(Try, ReturnsTheConvertedErrorAtTheFirstFailure) {
  const struct {
    const char* text;
    int value;   // when no error
    int err_at;  // -1: none
    int steps;
  } cases[] = {{"42", 42, -1, 2}, {"x2", 0, 0, 0}, {"4x", 0, 1, 1}, {"xx", 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    steps = 0;
    auto r = two_digits(c.text);
    EXPECT_EQ(steps, c.steps);
    if (c.err_at < 0) {
      ASSERT_TRUE(r.is_ok());
      EXPECT_EQ(r.value(), c.value);
    } else {
      ASSERT_TRUE(r.is_err());
      EXPECT_EQ(r.error().at, c.err_at);
      EXPECT_TRUE(r.error().from_parse);
    }
  }
}

Option<int> positive(int v) {
  if (v <= 0) return None;
  return v;
}
int evaluations = 0;
Option<int> counted(int v) {
  ++evaluations;
  return positive(v);
}
Option<int> sum(int a, int b) { return VESK_TRY(counted(a)) + VESK_TRY(counted(b)); }
// Nested uses need distinct names for their temporaries.
Option<Option<int>> wrapped(int v) { return Option<Option<int>>(positive(v)); }
Option<int> unwrapped(int v) { return VESK_TRY(VESK_TRY(wrapped(v))); }

TEST(Try, NoneReturnsNoneAndEachOperandRunsOnce) {
  evaluations = 0;
  EXPECT_EQ(sum(2, 3), Option<int>(5));
  EXPECT_EQ(evaluations, 2);
  evaluations = 0;
  EXPECT_TRUE(sum(-1, 3).is_none());
  EXPECT_EQ(evaluations, 1);
  EXPECT_EQ(unwrapped(4), Option<int>(4));
  EXPECT_TRUE(unwrapped(-4).is_none());
}

Result<Tracked, Tracked> make(DropLog& log, bool ok) {
  if (ok) return Ok(Tracked(log, 1));
  return Err(Tracked(log, 2));
}
Result<int, Tracked> value_of(DropLog& log, bool ok) {
  Tracked t = VESK_TRY(make(log, ok));
  return Ok(t.value);
}

// A move-only value or error travels through without copies and is
// destroyed once.
TEST(Try, MoveOnlyValuesAndErrorsAreMoved) {
  DropLog ok_log, err_log;
  EXPECT_EQ(value_of(ok_log, true).value(), 1);
  EXPECT_EQ(ok_log.drops, 1);
  {
    auto r = value_of(err_log, false);
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(r.error().value, 2);
    EXPECT_EQ(err_log.drops, 0);
  }
  EXPECT_EQ(err_log.drops, 1);
}

}  // namespace
}  // namespace vesk_test
