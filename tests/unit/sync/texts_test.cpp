// The texts of the channel errors.
#include <gtest/gtest.h>

#include "std/src/sync/mpsc/errors.h"
#include "support/text.h"

namespace vesk_test {
namespace {

using namespace vesk::std::sync::mpsc;

// Whole strings are compared, so a single changed word fails. "{}" gives the sentence, "{:?}" the
// bare type or variant name.
TEST(ChannelErrors, DisplayAndDebug) {
  EXPECT_EQ(formatted<"{}">(RecvError{}), "receiving on a closed channel");
  EXPECT_EQ(formatted<"{:?}">(RecvError{}), "RecvError");
  EXPECT_EQ(formatted<"{}">(TryRecvError::Empty), "receiving on an empty channel");
  EXPECT_EQ(formatted<"{}">(TryRecvError::Disconnected), "receiving on a closed channel");
  EXPECT_EQ(formatted<"{:?}">(TryRecvError::Disconnected), "Disconnected");
  EXPECT_EQ(formatted<"{}">(RecvTimeoutError::Timeout), "timed out waiting on channel");
  // Worded differently from TryRecvError::Disconnected above, so the two types cannot share one
  // display text.
  EXPECT_EQ(formatted<"{}">(RecvTimeoutError::Disconnected), "channel is empty and sending half is closed");
  EXPECT_EQ(formatted<"{:?}">(RecvTimeoutError::Timeout), "Timeout");
}

}  // namespace
}  // namespace vesk_test
