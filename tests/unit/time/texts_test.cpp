// The Display and Debug forms of the time types: the padded error texts, the
// struct and tuple views, and negative seconds.
#include <gtest/gtest.h>

#include <string>

#include "core/src/time/duration.h"
#include "std/src/sys/time/unix_debug.h"
#include "std/src/time/time.h"
#include "support/text.h"

namespace vesk_test {
namespace {

using vesk::core::time::Duration;
using vesk::core::time::TryFromFloatSecsError;
using vesk::std::sys::pal::unix::time::Timespec;
using vesk::std::time::Instant;
using vesk::std::time::SystemTime;
using vesk::std::time::SystemTimeError;

namespace sys = vesk::std::sys::time::unix;

// Formats time errors and clock values and compares the complete text. The two error constants
// serve both the plain and the debug checks, and two real float conversions tie them to the errors
// that callers receive. Padded fields stand between brackets, so a missing or extra space shows up
// in the comparison. Clock values print their stored seconds and nanoseconds rather than a
// calendar date.
const TryFromFloatSecsError kNegative{TryFromFloatSecsError::Kind::Negative};
const TryFromFloatSecsError kOverflow{TryFromFloatSecsError::Kind::OverflowOrNan};

TEST(TimeTexts, TryFromFloatSecsErrorPads) {
  const std::string negative = "cannot convert float seconds to Duration: value is negative";
  const std::string overflow = "cannot convert float seconds to Duration: value is either too big or NaN";
  EXPECT_EQ(formatted<"{}">(kNegative), negative);
  EXPECT_EQ(formatted<"{}">(kOverflow), overflow);
  // The message has 59 characters, so a width of 62 adds three spaces, and centring in 63 puts two
  // of the four fill characters on each side.
  EXPECT_EQ(formatted<"[{:>62}]">(kNegative), "[   " + negative + "]");
  EXPECT_EQ(formatted<"[{:*^63}]">(kNegative), "[**" + negative + "**]");
  // A precision cuts the text: 11 characters end inside the second word.
  EXPECT_EQ(formatted<"[{:.11}]">(kOverflow), "[cannot conv]");
  // The errors the conversions return are these.
  EXPECT_EQ(formatted<"{}">(Duration::try_from_secs_f64(-2.0).error()), negative);
  // 1e30 seconds is far beyond the roughly 1.8e19 that a 64-bit count of seconds can hold.
  EXPECT_EQ(formatted<"{}">(Duration::try_from_secs_f32(1e30f).error()), overflow);
}

TEST(TimeTexts, TryFromFloatSecsErrorDebug) {
  EXPECT_EQ(formatted<"{:?}">(kNegative), "TryFromFloatSecsError { kind: Negative }");
  EXPECT_EQ(formatted<"{:?}">(kOverflow), "TryFromFloatSecsError { kind: OverflowOrNan }");
  // The alternate form gives each field its own line, indented by four spaces and ending in a
  // comma.
  EXPECT_EQ(formatted<"{:#?}">(kNegative), "TryFromFloatSecsError {\n    kind: Negative,\n}");
}

TEST(TimeTexts, SystemTimeErrorPads) {
  SystemTimeError e(Duration::new_(1, 500000000));
  EXPECT_EQ(formatted<"{}">(e), "second time provided was later than self");
  // The text is 40 characters long, so ten spaces fill the field.
  EXPECT_EQ(formatted<"[{:>50}]">(e), "[          second time provided was later than self]");
  // The plain text leaves the amount out; only the debug form shows it, written the way Duration
  // prints itself, with the unit fitted to the size.
  EXPECT_EQ(formatted<"{:?}">(e), "SystemTimeError(1.5s)");
  EXPECT_EQ(formatted<"{:#?}">(e), "SystemTimeError(\n    1.5s,\n)");
  EXPECT_EQ(formatted<"{:?}">(SystemTimeError(Duration::from_nanos(20))), "SystemTimeError(20ns)");
}

TEST(TimeTexts, InstantAndSystemTimeDebug) {
  EXPECT_EQ(formatted<"{:?}">(Instant(sys::Instant{Timespec{5, 7}})), "Instant { tv_sec: 5, tv_nsec: 7 }");
  EXPECT_EQ(formatted<"{:?}">(vesk::std::time::UNIX_EPOCH), "SystemTime { tv_sec: 0, tv_nsec: 0 }");
  // The fields appear as stored: a negative second with nanoseconds counting forward from it, not
  // a negative fraction.
  EXPECT_EQ(formatted<"{:?}">(vesk::std::time::UNIX_EPOCH - Duration::new_(0, 1)),
            "SystemTime { tv_sec: -1, tv_nsec: 999999999 }");
  EXPECT_EQ(formatted<"{:?}">(SystemTime::MIN), "SystemTime { tv_sec: -9223372036854775808, tv_nsec: 0 }");
  EXPECT_EQ(formatted<"{:?}">(SystemTime::MAX),
            "SystemTime { tv_sec: 9223372036854775807, tv_nsec: 999999999 }");
  // Read as 12 ns after second -3, so the sign belongs to the seconds alone.
  EXPECT_EQ(formatted<"{:#?}">(Instant(sys::Instant{Timespec{-3, 12}})),
            "Instant {\n    tv_sec: -3,\n    tv_nsec: 12,\n}");
  // The platform values print the same.
  EXPECT_EQ(formatted<"{:?}">(sys::SystemTime{Timespec{1, 2}}), "SystemTime { tv_sec: 1, tv_nsec: 2 }");
}

}  // namespace
}  // namespace vesk_test
