// The Display and Debug texts of the integer parsing error.
#include <gtest/gtest.h>

#include <string>

#include "core/src/num/int_parse.h"
#include "support/text.h"

namespace {

using vesk::core::num::IntErrorKind;
using vesk::core::num::ParseIntError;
using vesk_test::formatted;

// Pins the exact wording of the six listed error kinds, once through {} and once through {:?}. The
// second test checks that width, precision and the pretty form act on that text, then formats an
// error that came from a real parse.
TEST(ParseIntErrorText, EveryKind) {
  const struct {
    IntErrorKind kind;
    const char* display;
    const char* debug;
  } cases[] = {
      {IntErrorKind::Empty, "cannot parse integer from empty string", "ParseIntError { kind: Empty }"},
      {IntErrorKind::InvalidDigit, "invalid digit found in string", "ParseIntError { kind: InvalidDigit }"},
      {IntErrorKind::PosOverflow, "number too large to fit in target type",
       "ParseIntError { kind: PosOverflow }"},
      {IntErrorKind::NegOverflow, "number too small to fit in target type",
       "ParseIntError { kind: NegOverflow }"},
      {IntErrorKind::Zero, "number would be zero for non-zero type", "ParseIntError { kind: Zero }"},
      {IntErrorKind::NotAPowerOfTwo, "number is not a power of two",
       "ParseIntError { kind: NotAPowerOfTwo }"},
  };
  for (const auto& c : cases) {
    ParseIntError e{c.kind};
    EXPECT_EQ(formatted<"{}">(e), c.display);
    EXPECT_EQ(formatted<"{:?}">(e), c.debug);
  }
}

TEST(ParseIntErrorText, DisplayIsPaddedAndPrettyDebugNests) {
  ParseIntError e{IntErrorKind::Empty};
  // Precision 6 cuts the text down to "cannot", and width 44 with > then puts 44 - 6 = 38 spaces
  // before it.
  EXPECT_EQ(formatted<"[{:>44.6}]">(e), "[" + std::string(38, ' ') + "cannot]");
  EXPECT_EQ(formatted<"{:#?}">(e), "ParseIntError {\n    kind: Empty,\n}");
  // What a failed parse gives.
  auto parsed = vesk::core::num::from_str_radix<int>("12a", 10);
  // In radix 10 the 'a' is no digit. The assertion stops the test before error() is asked of a
  // successful result.
  ASSERT_TRUE(parsed.is_err());
  EXPECT_EQ(formatted<"{}">(parsed.error()), "invalid digit found in string");
}

}  // namespace
