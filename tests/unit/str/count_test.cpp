// Character counting against a byte-by-byte reference, at every start
// alignment, across several 192-word chunks and, for long texts, across the
// 255-block sums of the 16-byte path.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/src/str/count.h"
#include "unit/str/exact_bytes.h"

namespace vesk_test {
namespace {

using vesk::core::str::count::char_count_general_case;
using vesk::core::str::count::do_count_chars;

size_t reference_count(const std::string& s) {
  size_t n = 0;
  for (unsigned char b : s) n += (b & 0xC0) != 0x80;
  return n;
}

// Valid UTF-8 of exactly `len` bytes, mixing 1- to 4-byte characters.
std::string mixed_text(size_t len, std::mt19937& rng) {
  static const char* const kChars[] = {"a",
                                       "Z",
                                       " ",
                                       "\xC3\xA9",
                                       "\xDF\xBF",
                                       "\xE2\x82\xAC",
                                       "\xEF\xBF\xBF",
                                       "\xF0\x9F\x98\x80",
                                       "\xF4\x8F\xBF\xBF"};
  std::string s;
  while (s.size() < len) {
    std::string c = kChars[rng() % (sizeof kChars / sizeof kChars[0])];
    if (s.size() + c.size() > len) c = "x";
    s += c;
  }
  return s;
}

// Counts `text` placed `offset` bytes past a 16-byte boundary, in a block that
// ends with it.
size_t count_at(const std::string& text, size_t offset) {
  ExactBytes buffer(text, offset);
  return do_count_chars(buffer.str());
}

TEST(CountChars, ShortTextsAtEveryAlignment) {
  std::mt19937 rng(1);
  for (size_t len = 0; len <= 64; ++len) {
    for (int variant = 0; variant < 4; ++variant) {
      std::string text = mixed_text(len, rng);
      for (size_t offset = 0; offset < 4; ++offset)
        EXPECT_EQ(count_at(text, offset), reference_count(text)) << "length " << len << ", offset " << offset;
      EXPECT_EQ(char_count_general_case(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                reference_count(text));
    }
  }
}

TEST(CountChars, ManyChunks) {
  std::mt19937 rng(2);
  // 192 words are 768 bytes: these lengths cross several chunk boundaries
  // and end just before, on and after them.
  const size_t lengths[] = {767, 768, 769, 1535, 1536, 1540, 3000, 4099, 768 * 7 + 13};
  for (size_t len : lengths) {
    std::string text = mixed_text(len, rng);
    for (size_t offset = 0; offset < 4; ++offset)
      EXPECT_EQ(count_at(text, offset), reference_count(text)) << "length " << len << ", offset " << offset;
  }
}

// Texts that drive every byte counter to its largest value in a chunk: all
// lead bytes, and all continuation bytes but one lead byte per character.
TEST(CountChars, SaturatedByteCounters) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"ascii", std::string(768 * 3 + 5, 'a')},
      {"bytes 0x7F", std::string(768 * 2 + 3, '\x7F')},
      {"lead bytes 0xF4", std::string(768 * 2 + 1, '\xF4')},
      {"continuation bytes", std::string(768 * 2 + 2, '\x80')},
      {"continuation bytes 0xBF", std::string(768 * 2 + 2, '\xBF')},
      {"lead bytes 0xC0", std::string(768 * 2, '\xC0')},
  };
  for (const auto& c : cases)
    for (size_t offset = 0; offset < 4; ++offset)
      EXPECT_EQ(count_at(c.text, offset), reference_count(c.text)) << c.what << ", offset " << offset;
}

// From 64 bytes on, whole 16-byte blocks are counted together and their byte
// counters summed every 255 blocks (4080 bytes); the rest goes byte by byte.
TEST(CountChars, LongTextsAtEveryAlignment) {
  std::mt19937 rng(5);
  const size_t lengths[] = {63,   64,   65,   79,   80,   81,   127,  128,  129,
                            4079, 4080, 4081, 4095, 4096, 8160, 8161, 10007};
  for (size_t len : lengths) {
    std::string text = mixed_text(len, rng);
    for (size_t offset = 0; offset < 16; ++offset)
      EXPECT_EQ(count_at(text, offset), reference_count(text)) << "length " << len << ", offset " << offset;
  }
}

// Every byte counter of the 16-byte path at its largest value (255) before it
// is summed, then one more block: all bytes count, or none does.
TEST(CountChars, SaturatedBlockCounters) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"ascii", std::string(4080 * 2 + 16 + 7, 'a')},
      {"lead bytes 0xF0", std::string(4080 + 16, '\xF0')},
      {"bytes 0xC0", std::string(4080 + 17, '\xC0')},
      {"continuation bytes 0xBF", std::string(4080 + 16, '\xBF')},
      {"continuation bytes 0x80", std::string(4080 * 3, '\x80')},
  };
  for (const auto& c : cases)
    for (size_t offset = 0; offset < 16; offset += 5)
      EXPECT_EQ(count_at(c.text, offset), reference_count(c.text)) << c.what << ", offset " << offset;
}

}  // namespace
}  // namespace vesk_test
