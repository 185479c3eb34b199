// Display of the library's error types goes through Formatter::pad: width,
// fill, alignment and precision apply to the whole message, also to messages
// built from numbers.
#include <gtest/gtest.h>

#include <string>

#include "alloc/src/collections/try_reserve_error.h"
#include "alloc/src/string/errors.h"
#include "alloc/src/vec/vec.h"
#include "core/src/alloc/layout.h"
#include "core/src/char/decode.h"
#include "core/src/str/error.h"
#include "core/src/time/duration.h"
#include "core/src/time/try_from_float_secs_error.h"
#include "std/src/sync/mpsc/errors.h"
#include "std/src/sync/nonpoison/would_block.h"
#include "std/src/sync/poison/error.h"
#include "std/src/thread/local.h"
#include "std/src/time/system_time.h"
#include "support/text.h"

namespace vesk_test {
namespace {

// Every message here is ASCII and shorter than 100 characters.
template <class E>
void expect_padded(const E& error, const std::string& text) {
  // Adds the expected message to each failure reported below, because all callers share these
  // lines and the line number alone would not tell which error went wrong.
  SCOPED_TRACE(text);
  // Keeps the unsigned subtractions below from wrapping. A failed ASSERT leaves just this helper,
  // so the calling test goes on with its next message.
  ASSERT_LT(text.size(), 100u);
  const std::string gap(100 - text.size(), ' ');
  // Rounds down, so an odd remainder puts the extra fill on the right. "memory allocation failed"
  // has 24 characters and leaves 77 of 101: 38 stars before it and 39 after.
  const size_t half = (101 - text.size()) / 2;
  EXPECT_EQ(formatted<"{}">(error), text);
  EXPECT_EQ(formatted<"{:100}">(error), text + gap);
  EXPECT_EQ(formatted<"{:>100}">(error), gap + text);
  EXPECT_EQ(formatted<"{:*^101}">(error),
            std::string(half, '*') + text + std::string(101 - text.size() - half, '*'));
  // Cutting by bytes with substr matches a precision counted in characters because the messages
  // are ASCII.
  EXPECT_EQ(formatted<"{:.9}">(error), text.substr(0, 9));
  // Precision applies before width: the message is cut to 3 characters, which leaves 9 of the 12
  // columns to fill on the left.
  EXPECT_EQ(formatted<"{:>12.3}">(error), std::string(9, ' ') + text.substr(0, 3));
}

TEST(ErrorDisplay, TextsAndFormattedMessagesArePadded) {
  using vesk::core::str::Utf8Error;
  expect_padded(Utf8Error{3, vesk::u8{1}}, "invalid utf-8 sequence of 1 bytes from index 3");
  // Without an error length the message changes to the "incomplete" form. The index is the largest
  // 32-bit value, which would show up as -1 if it were printed as signed.
  expect_padded(Utf8Error{4294967295u, vesk::None}, "incomplete utf-8 byte sequence from index 4294967295");
  // The text is that of the Utf8Error inside; the empty byte vector adds nothing to it.
  expect_padded(
      vesk::alloc::string::FromUtf8Error(vesk::alloc::vec::Vec<vesk::u8>(), Utf8Error{7, vesk::u8{2}}),
      "invalid utf-8 sequence of 2 bytes from index 7");
  expect_padded(vesk::alloc::string::FromUtf16Error{vesk::alloc::string::FromUtf16Error::Kind::OddBytes},
                "invalid utf-16: odd number of bytes");
  // The code unit is printed as lower-case hex digits without a prefix.
  expect_padded(vesk::core::char_::decode::DecodeUtf16Error{0xDC07}, "unpaired surrogate found: dc07");
  expect_padded(vesk::core::alloc::LayoutError{}, "invalid parameters to Layout::from_size_align");
  expect_padded(vesk::core::alloc::AllocError{}, "memory allocation failed");
  // At 88 characters this leaves 12 fills at width 100, and 6 before and 7 after at width 101.
  expect_padded(vesk::alloc::collections::TryReserveError::capacity_overflow(),
                "memory allocation failed because the computed capacity exceeded the collection's maximum");
  expect_padded(
      vesk::core::time::TryFromFloatSecsError{vesk::core::time::TryFromFloatSecsError::Kind::Negative},
      "cannot convert float seconds to Duration: value is negative");
}

TEST(ErrorDisplay, LockChannelThreadAndTimeErrorsArePadded) {
  using namespace vesk::std::sync;
  expect_padded(nonpoison::WouldBlock{}, "try_lock failed because the operation would block");
  // The guarded value 1 does not appear in the message, and neither does the 2 in the TryLockError
  // below, which prints the same text as the PoisonError it holds.
  expect_padded(poison::PoisonError<int>(1), "poisoned lock: another task failed inside");
  expect_padded(poison::TryLockError<int>::would_block(),
                "try_lock failed because the operation would block");
  expect_padded(poison::TryLockError<int>(poison::PoisonError<int>(2)),
                "poisoned lock: another task failed inside");
  expect_padded(mpsc::RecvError{}, "receiving on a closed channel");
  expect_padded(mpsc::TryRecvError::Empty, "receiving on an empty channel");
  expect_padded(mpsc::TryRecvError::Disconnected, "receiving on a closed channel");
  expect_padded(mpsc::RecvTimeoutError::Timeout, "timed out waiting on channel");
  // The text for a disconnected channel depends on the error type: here it differs from the one
  // TryRecvError::Disconnected gives.
  expect_padded(mpsc::RecvTimeoutError::Disconnected, "channel is empty and sending half is closed");
  expect_padded(vesk::std::thread::local::AccessError{}, "already destroyed");
  // The duration of 1 second and 5 nanoseconds is carried by the error but is not part of its
  // message.
  expect_padded(vesk::std::time::SystemTimeError(vesk::core::time::Duration::new_(1, 5)),
                "second time provided was later than self");
}

}  // namespace
}  // namespace vesk_test
