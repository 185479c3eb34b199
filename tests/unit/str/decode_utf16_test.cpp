// The UTF-16 decoding iterator: characters, surrogate pairs and each kind of
// unpaired surrogate, over native units and byte pairs, and the error's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/src/char/decode.h"
#include "support/text.h"
#include "unit/str/exact_bytes.h"

namespace vesk_test {
namespace {

using vesk::core::char_::decode::ByteUnits;
using vesk::core::char_::decode::decode_utf16;
using vesk::core::char_::decode::DecodeUtf16;
using vesk::core::char_::decode::DecodeUtf16Error;

// What the iterator yields: a character, or (as a negative number) the
// unpaired unit of an error.
using Item = int64_t;
constexpr Item err(uint16_t unit) { return -static_cast<Item>(unit); }

template <class Decoder>
std::vector<Item> drain(Decoder d) {
  std::vector<Item> out;
  for (;;) {
    auto next = d.next();
    if (next.is_none()) break;
    if (next.value().is_ok())
      out.push_back(static_cast<Item>(next.value().value()));
    else
      out.push_back(err(next.value().error().code));
    if (out.size() > 1000) break;
  }
  EXPECT_TRUE(d.next().is_none());
  return out;
}

TEST(DecodeUtf16, Cases) {
  const struct {
    std::vector<uint16_t> units;
    std::vector<Item> expected;
  } cases[] = {
      {{}, {}},
      {{0x0041, 0x00E9, 0x20AC}, {0x41, 0xE9, 0x20AC}},
      {{0x0000, 0xD7FF, 0xE000, 0xFFFF}, {0, 0xD7FF, 0xE000, 0xFFFF}},
      {{0xD83D, 0xDE00}, {0x1F600}},
      {{0xD800, 0xDC00}, {0x10000}},
      {{0xDBFF, 0xDFFF}, {0x10FFFF}},
      // A high surrogate followed by anything but a low one: the unit after
      // it is decoded on its own.
      {{0xD83D, 0x0041}, {err(0xD83D), 0x41}},
      {{0xD83D, 0xD83D, 0xDE00}, {err(0xD83D), 0x1F600}},
      {{0xD800, 0xD800}, {err(0xD800), err(0xD800)}},
      // Lone low surrogates, a high one at the end.
      {{0xDE00}, {err(0xDE00)}},
      {{0xDC00, 0xDFFF, 0x0041}, {err(0xDC00), err(0xDFFF), 0x41}},
      {{0xDE00, 0xD83D}, {err(0xDE00), err(0xD83D)}},
      {{0x0041, 0xDBFF}, {0x41, err(0xDBFF)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drain(decode_utf16(c.units.data(), c.units.size())), c.expected);

    // The same units as byte pairs in both orders, one odd byte after them
    // (which is no unit), from a start that is not 2-byte aligned.
    std::string le, be;
    for (uint16_t u : c.units) {
      le += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
      be += {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
    }
    for (const std::string& tail : {std::string(), std::string("\x41")}) {
      ExactBytes le_bytes(le + tail, 1);
      ExactBytes be_bytes(be + tail, 1);
      EXPECT_EQ(drain(DecodeUtf16<ByteUnits<false>>({le_bytes.data(), le_bytes.data() + le_bytes.size()})),
                c.expected);
      EXPECT_EQ(drain(DecodeUtf16<ByteUnits<true>>({be_bytes.data(), be_bytes.data() + be_bytes.size()})),
                c.expected);
    }
  }
}

TEST(DecodeUtf16Error, DisplayInLowerCaseHex) {
  const struct {
    uint16_t unit;
    std::string text;
  } cases[] = {
      {0xD83D, "unpaired surrogate found: d83d"},
      {0xDE00, "unpaired surrogate found: de00"},
      {0xDBFF, "unpaired surrogate found: dbff"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatted<"{}">(DecodeUtf16Error{c.unit}), c.text);

  // The error the iterator reports carries the unit it stopped at.
  const uint16_t units[] = {0x0041, 0xDFAB};
  auto d = decode_utf16(units, 2);
  (void)d.next();
  auto e = d.next();
  ASSERT_TRUE(e.is_some() && e.value().is_err());
  EXPECT_EQ(formatted<"{}">(e.value().error()), "unpaired surrogate found: dfab");
}

}  // namespace
}  // namespace vesk_test
