// Strings from bytes: strict conversion and its error (which keeps the bytes),
// and lossy conversion, which borrows valid input and otherwise replaces each
// invalid piece by one U+FFFD.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "alloc/src/borrow/cow.h"
#include "alloc/src/string/string.h"
#include "support/text.h"
#include "unit/str/exact_bytes.h"
#include "unit/str/utf_reference.h"

namespace vesk_test {
namespace {

using vesk::u8;
using vesk::alloc::string::String;
using vesk::alloc::vec::Vec;

// A vector of exactly these bytes (no spare capacity).
Vec<u8> vec_of(const std::string& bytes) {
  // The capacity is reserved in full beforehand, so appending does not grow the vector and tests
  // can compare its capacity with the input length.
  Vec<u8> v = Vec<u8>::with_capacity(bytes.size());
  v.extend_from_slice(reinterpret_cast<const u8*>(bytes.data()), bytes.size());
  return v;
}

std::string bytes_of(const Vec<u8>& v) {
  // Built from pointer and length, so zero bytes do not cut the result short.
  return std::string(reinterpret_cast<const char*>(v.data()), v.len());
}

// Must stay above kInvalid, whose initializer uses it: namespace-scope objects of one source file
// that need run-time initialization get it in the order of their definitions.
const std::string kReplacement = "\xEF\xBF\xBD";

// Conversion takes over the vector, so the address and capacity are noted before the move and must
// be the same in the string. No bytes are copied for valid input.
TEST(StringFromUtf8, ValidBytesKeepTheirBuffer) {
  const std::string cases[] = {"", "abc", std::string(100, 'x') + "\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC"};
  for (const std::string& bytes : cases) {
    Vec<u8> v = vec_of(bytes);
    const u8* data = v.data();
    size_t capacity = v.capacity();
    auto r = String::from_utf8(static_cast<Vec<u8>&&>(v));
    ASSERT_TRUE(r.is_ok()) << hex(bytes);
    EXPECT_EQ(to_std(r.value()), bytes);
    EXPECT_EQ(r.value().bytes(), data);
    EXPECT_EQ(r.value().capacity(), capacity);
  }
}

// Only the first error is described, even if more follow: C3 A9 F0 9F 98 41 FF has two valid
// bytes, then a three-byte prefix broken off by 41, and the FF appears only in the lossy text. ED
// A0 80 has length 1 because A0 cannot follow ED, and each of its bytes is replaced separately.
const struct InvalidCase {
  std::string bytes;
  size_t valid_up_to;
  int error_len;  // -1: incomplete
  std::string text;
  std::string lossy;
} kInvalid[] = {
    {"abc\xFF", 3, 1, "invalid utf-8 sequence of 1 bytes from index 3", "abc" + kReplacement},
    {"abc\xE2\x82", 3, -1, "incomplete utf-8 byte sequence from index 3", "abc" + kReplacement},
    {"\xE2\x82\x41", 0, 2, "invalid utf-8 sequence of 2 bytes from index 0", kReplacement + "A"},
    {"\xC3\xA9\xF0\x9F\x98\x41\xFF", 2, 3, "invalid utf-8 sequence of 3 bytes from index 2",
     "\xC3\xA9" + kReplacement + "A" + kReplacement},
    {std::string(70, 'a') + "\xED\xA0\x80z", 70, 1, "invalid utf-8 sequence of 1 bytes from index 70",
     std::string(70, 'a') + kReplacement + kReplacement + kReplacement + "z"},
};

// The error owns the rejected vector. It is first inspected through a reference and then gives the
// vector up, with the same address throughout, so a caller gets the input back without a copy.
TEST(FromUtf8Error, KeepsTheRejectedBytes) {
  for (const auto& c : kInvalid) {
    Vec<u8> v = vec_of(c.bytes);
    const u8* data = v.data();
    auto r = String::from_utf8(static_cast<Vec<u8>&&>(v));
    ASSERT_TRUE(r.is_err()) << hex(c.bytes);
    const auto& e = r.error();
    EXPECT_EQ(e.as_bytes().data(), data);
    EXPECT_EQ(bytes_of(e.as_bytes()), c.bytes);
    EXPECT_EQ(e.utf8_error().valid_up_to, c.valid_up_to);
    // A missing length means that the input ended inside a sequence, which the table writes as -1.
    EXPECT_EQ(e.utf8_error().error_len.is_some() ? int{e.utf8_error().error_len.value()} : -1, c.error_len);
    EXPECT_EQ(formatted<"{}">(e), c.text);
    // The cast to an rvalue lets into_bytes consume the error, so e is not used after this line.
    Vec<u8> back = static_cast<vesk::alloc::string::FromUtf8Error&&>(r.error()).into_bytes();
    EXPECT_EQ(back.data(), data);
    EXPECT_EQ(bytes_of(back), c.bytes);
  }
}

// The error already holds the bytes, so lossy text can be had after a failed strict conversion
// without keeping the input elsewhere.
TEST(FromUtf8Error, IntoUtf8Lossy) {
  for (const auto& c : kInvalid) {
    auto r = String::from_utf8(vec_of(c.bytes));
    ASSERT_TRUE(r.is_err()) << hex(c.bytes);
    String lossy = static_cast<vesk::alloc::string::FromUtf8Error&&>(r.error()).into_utf8_lossy();
    EXPECT_EQ(to_std(lossy), c.lossy) << hex(c.bytes);
  }
  std::mt19937 rng(9);
  for (int iteration = 0; iteration < 3000; ++iteration) {
    std::string bytes = mutated_text(rng);
    auto r = String::from_utf8(vec_of(bytes));
    // A mutation can leave the text valid, and then there is no error to convert.
    if (r.is_ok()) continue;
    String lossy = static_cast<vesk::alloc::string::FromUtf8Error&&>(r.error()).into_utf8_lossy();
    ASSERT_EQ(to_std(lossy), reference_lossy(bytes)) << hex(bytes);
  }
}

// A borrowed result points into the input, so the input has to outlive it. Equal address and
// length prove that nothing was copied.
TEST(FromUtf8Lossy, ValidInputIsBorrowed) {
  const std::string cases[] = {"abc", std::string(200, 'q'), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                               std::string(65, 'a') + "\xF4\x8F\xBF\xBF"};
  for (const std::string& bytes : cases) {
    ExactBytes input(bytes);
    auto text = String::from_utf8_lossy(input.data(), input.size());
    EXPECT_TRUE(text.is_borrowed()) << hex(bytes);
    EXPECT_EQ(text.as_str().bytes(), input.data());
    EXPECT_EQ(text.as_str().len(), input.size());
  }
  ExactBytes empty("");
  auto text = String::from_utf8_lossy(empty.data(), 0);
  EXPECT_TRUE(text.is_borrowed());
  // Only the length is compared for empty input.
  EXPECT_EQ(text.as_str().len(), 0u);
}

// A piece is the longest start of a possible sequence. F0 9F 98 is therefore one piece, but C0
// cannot start a sequence and 90 cannot follow F4, so C0 80 gives two replacements and F4 90 80 80
// gives four. A new lead byte ends the piece before it, as in E2 82 E2 82 AC. The literal after FF
// is split because 'b' would otherwise be read as another hex digit.
TEST(FromUtf8Lossy, EachInvalidPieceBecomesOneReplacement) {
  const struct {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"a\xFF"
       "b",
       "a" + kReplacement + "b"},
      {"\xE2\x82\x41", kReplacement + "A"},
      {"\xF0\x9F\x98", kReplacement},
      {"\xF0\x9F\x98\x41", kReplacement + "A"},
      {"\xC0\x80", kReplacement + kReplacement},
      {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
      {"\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
      {"\xE2\x82\xE2\x82\xAC", kReplacement + "\xE2\x82\xAC"},
      {std::string(70, 'a') + "\xF0\x9F\x98", std::string(70, 'a') + kReplacement},
      {"\xC3\xA9\xFF\xC3\xA9", "\xC3\xA9" + kReplacement + "\xC3\xA9"},
  };
  for (const auto& c : cases) {
    ExactBytes input(c.bytes);
    auto text = String::from_utf8_lossy(input.data(), input.size());
    EXPECT_TRUE(text.is_owned()) << hex(c.bytes);
    EXPECT_EQ(to_std(text.as_str()), c.expected) << hex(c.bytes);
    // The string was made with the input's length as capacity and needed
    // no more when the replacements did not lengthen the text.
    String owned = static_cast<vesk::alloc::borrow::CowStr&&>(text).into_owned();
    // F0 9F 98 becomes a replacement of the same three bytes, so the capacity stays 3. With FF
    // between 'a' and 'b', three bytes become five; the buffer has to grow and its capacity is
    // left unchecked.
    if (c.expected.size() <= c.bytes.size()) {
      EXPECT_EQ(owned.capacity(), c.bytes.size()) << hex(c.bytes);
    }
  }
}

TEST(FromUtf8Lossy, RandomInputsMatchTheReference) {
  std::mt19937 rng(10);
  for (int iteration = 0; iteration < 10000; ++iteration) {
    std::string bytes = mutated_text(rng);
    // The start offset varies from 0 to 15, so the result must not depend on alignment.
    ExactBytes input(bytes, rng() % 16);
    auto text = String::from_utf8_lossy(input.data(), input.size());
    std::string expected = reference_lossy(bytes);
    ASSERT_EQ(to_std(text.as_str()), expected) << hex(bytes);
    // The result is borrowed exactly when nothing was replaced. A valid U+FFFD in the input is
    // ordinary text and does not force a copy.
    ASSERT_EQ(text.is_borrowed(), expected == bytes) << hex(bytes);
    if (text.is_borrowed() && !bytes.empty()) {
      ASSERT_EQ(text.as_str().bytes(), input.data());
    }
  }
}

// Valid input keeps the vector's buffer, including the empty one. For invalid input only the text
// is checked, so the false rows do not demand a different address.
TEST(FromUtf8LossyOwned, ReusesTheVectorWhenValid) {
  const struct {
    std::string bytes;
    std::string expected;
    bool reused;
  } cases[] = {
      {"", "", true},
      {"abc", "abc", true},
      {std::string(80, 'z') + "\xE2\x82\xAC", std::string(80, 'z') + "\xE2\x82\xAC", true},
      {"a\xFF"
       "b",
       "a" + kReplacement + "b", false},
      {"\xF0\x9F\x98", kReplacement, false},
  };
  for (const auto& c : cases) {
    Vec<u8> v = vec_of(c.bytes);
    // Noted before the move, since v gives up its buffer in the next call.
    const u8* data = v.data();
    String s = String::from_utf8_lossy_owned(static_cast<Vec<u8>&&>(v));
    EXPECT_EQ(to_std(s), c.expected) << hex(c.bytes);
    if (c.reused) {
      EXPECT_EQ(s.bytes(), data) << hex(c.bytes);
    }
  }
}

}  // namespace
}  // namespace vesk_test
