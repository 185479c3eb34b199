// Utf8Chunks: arbitrary bytes split into valid runs and the 1 to 3 bytes of
// each bad or cut-off sequence, against listed cases and a reference chunker.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/src/str/converts.h"
#include "core/src/str/lossy.h"
#include "unit/str/exact_bytes.h"
#include "unit/str/utf_reference.h"

namespace vesk_test {
namespace {

using vesk::core::str::lossy::Utf8Chunks;

// Runs the iterator to its end over `bytes` placed at `offset`; checks that the
// chunks tile the input in order, that each valid part is UTF-8 and that rest()
// follows them.
std::vector<ChunkShape> chunks_of(const std::string& bytes, size_t offset = 0) {
  ExactBytes buffer(bytes, offset);
  Utf8Chunks chunks(buffer.data(), buffer.size());
  std::vector<ChunkShape> out;
  size_t at = 0;
  for (;;) {
    auto next = chunks.next();
    if (next.is_none()) break;
    const auto& chunk = next.value();
    EXPECT_EQ(chunk.valid.bytes(), buffer.data() + at);
    EXPECT_TRUE(vesk::core::str::converts::from_utf8(chunk.valid.bytes(), chunk.valid.len()).is_ok());
    at += chunk.valid.len();
    EXPECT_EQ(chunk.invalid_ptr, buffer.data() + at);
    EXPECT_EQ(chunk.has_invalid(), chunk.invalid_len != 0);
    at += chunk.invalid_len;
    EXPECT_EQ(chunks.rest(), buffer.data() + at);
    EXPECT_EQ(chunks.rest_len(), buffer.size() - at);
    out.push_back({chunk.valid.len(), chunk.invalid_len});
    if (out.size() > bytes.size()) break;  // a chunk that consumed nothing
  }
  EXPECT_EQ(at, bytes.size()) << hex(bytes);
  // An exhausted iterator stays exhausted.
  EXPECT_TRUE(chunks.next().is_none());
  return out;
}

TEST(Utf8Chunks, Cases) {
  const struct {
    std::string bytes;
    std::vector<ChunkShape> expected;
  } cases[] = {
      {"", {}},
      {"abc", {{3, 0}}},
      {"a\xFF"
       "b",
       {{1, 1}, {1, 0}}},
      {"\xFF", {{0, 1}}},
      {"\xC3\xA9\xFF", {{2, 1}}},
      // First or second byte fails: one byte.
      {"\x80\xBF", {{0, 1}, {0, 1}}},
      {"\xC0\x80", {{0, 1}, {0, 1}}},
      {"\xF5\x80\x80\x80", {{0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {"\xC3\x41", {{0, 1}, {1, 0}}},
      {"\xE0\x9F\xBF", {{0, 1}, {0, 1}, {0, 1}}},
      {"\xED\xA0\x80", {{0, 1}, {0, 1}, {0, 1}}},
      {"\xF0\x8F\xBF\xBF", {{0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {"\xF4\x90\x80\x80", {{0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {"\xF0\x41", {{0, 1}, {1, 0}}},
      // Third byte fails: two bytes; fourth: three.
      {"\xE2\x82\x41", {{0, 2}, {1, 0}}},
      {"\xF0\x9F\x41", {{0, 2}, {1, 0}}},
      {"\xF0\x9F\x98\x41", {{0, 3}, {1, 0}}},
      {"\xF0\x9F\x98\xF0\x9F\x98\x80", {{0, 3}, {4, 0}}},
      // Cut off by the end of the input: the bytes that are there.
      {"\xC3", {{0, 1}}},
      {"\xE2\x82", {{0, 2}}},
      {"ab\xF0\x9F\x98", {{2, 3}}},
      {"\xE0\x80", {{0, 1}, {0, 1}}},
      {std::string(70, 'a') + "\xE2\x82", {{70, 2}}},
      {std::string(70, 'a') + "\xFF" + std::string(65, 'b'), {{70, 1}, {65, 0}}},
      {"\xE2\x82\xAC\xFF\xFF\xE2\x82\xAC", {{3, 1}, {0, 1}, {3, 0}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chunks_of(c.bytes), c.expected) << hex(c.bytes);
    EXPECT_EQ(reference_chunks(c.bytes), c.expected) << "reference: " << hex(c.bytes);
  }
}

TEST(Utf8Chunks, RandomInputsMatchTheReference) {
  std::mt19937 rng(6);
  for (int iteration = 0; iteration < 20000; ++iteration) {
    std::string s;
    if (iteration % 2 == 0) {
      s = mutated_text(rng);
    } else {
      s.resize(rng() % 24);
      for (char& b : s) b = static_cast<char>(rng() % 4 == 0 ? 0x80 | (rng() % 64) : rng());
    }
    size_t offset = rng() % 16;
    ASSERT_EQ(chunks_of(s, offset), reference_chunks(s)) << hex(s) << " at offset " << offset;
  }
}

}  // namespace
}  // namespace vesk_test
