// The texts of Utf8Error, for errors that validation really reports.
#include <gtest/gtest.h>

#include <string>

#include "core/src/str/converts.h"
#include "core/src/str/error.h"
#include "support/text.h"
#include "unit/str/exact_bytes.h"
#include "unit/str/utf_reference.h"

namespace vesk_test {
namespace {

// The reported index is the length of the valid text before the bad sequence. In the fourth case
// C3 A9 is a whole character, then F0 9F 98 is accepted and 41 fails as the fourth byte, giving 3
// bytes from index 2.
TEST(Utf8Error, DisplayOfValidationErrors) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"abc\xFF", "invalid utf-8 sequence of 1 bytes from index 3"},
      {"abc\xE2\x82", "incomplete utf-8 byte sequence from index 3"},
      {"\xE2\x82\x41", "invalid utf-8 sequence of 2 bytes from index 0"},
      {"\xC3\xA9\xF0\x9F\x98\x41", "invalid utf-8 sequence of 3 bytes from index 2"},
      {std::string(1234, 'a') + "\xF0\x9F", "incomplete utf-8 byte sequence from index 1234"},
  };
  for (const auto& c : cases) {
    ExactBytes buffer(c.bytes);
    auto r = vesk::core::str::converts::from_utf8(buffer.data(), buffer.size());
    // Stops the test here, because the next line reads the error.
    ASSERT_TRUE(r.is_err()) << hex(c.bytes);
    EXPECT_EQ(formatted<"{}">(r.error()), c.text);
  }
}

TEST(Utf8Error, DisplayOfTheLargestIndex) {
  // Built by hand, since reaching index 2^32 - 1 through validation would take about 4 GiB of
  // input.
  vesk::core::str::Utf8Error e{4294967295u, vesk::u8{1}};
  EXPECT_EQ(formatted<"{}">(e), "invalid utf-8 sequence of 1 bytes from index 4294967295");
  // With no length the text switches to the incomplete form and keeps the index.
  e.error_len = vesk::None;
  EXPECT_EQ(formatted<"{}">(e), "incomplete utf-8 byte sequence from index 4294967295");
}

}  // namespace
}  // namespace vesk_test
