// Plain reference encoders and decoders for UTF-8 and UTF-16, written from the
// encoding rules alone, and random texts and byte strings to compare the
// library against them.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vesk_test {

inline std::string utf8_encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

inline std::string utf8_encode(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) out += utf8_encode(c);
  return out;
}

inline std::vector<uint16_t> utf16_encode(const std::u32string& text) {
  std::vector<uint16_t> out;
  for (char32_t c : text) {
    if (c < 0x10000) {
      out.push_back(static_cast<uint16_t>(c));
    } else {
      uint32_t v = c - 0x10000;
      out.push_back(static_cast<uint16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<uint16_t>(0xDC00 + (v & 0x3FF)));
    }
  }
  return out;
}

// One step of decoding UTF-8 at s[i]: a character, an invalid sequence (the
// prefix accepted before the failing byte, 1 to 3 bytes) or a sequence cut off
// by the end of the input (the bytes that are there).
struct Utf8Step {
  enum class Kind { Char, Invalid, Truncated };
  Kind kind;
  size_t len;
  char32_t value;  // Char only
};

inline Utf8Step utf8_step(std::string_view s, size_t i) {
  // Lead byte ranges, their sequence widths and the range of the second byte.
  static const struct {
    uint8_t lo, hi;
    size_t width;
    uint8_t second_lo, second_hi;
  } kLeads[] = {
      {0x00, 0x7F, 1, 0, 0},       {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
      {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
      {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
  };
  uint8_t b = static_cast<uint8_t>(s[i]);
  for (const auto& lead : kLeads) {
    if (b < lead.lo || b > lead.hi) continue;
    if (lead.width == 1) return {Utf8Step::Kind::Char, 1, b};
    char32_t value = b & (0x7F >> lead.width);
    for (size_t k = 1; k < lead.width; ++k) {
      if (i + k >= s.size()) return {Utf8Step::Kind::Truncated, k, 0};
      uint8_t c = static_cast<uint8_t>(s[i + k]);
      uint8_t lo = k == 1 ? lead.second_lo : 0x80;
      uint8_t hi = k == 1 ? lead.second_hi : 0xBF;
      if (c < lo || c > hi) return {Utf8Step::Kind::Invalid, k, 0};
      value = value << 6 | (c & 0x3F);
    }
    return {Utf8Step::Kind::Char, lead.width, value};
  }
  return {Utf8Step::Kind::Invalid, 1, 0};
}

// The chunks of `s` as (valid length, invalid length) pairs: every bad or
// truncated sequence ends a chunk; a valid rest makes a last chunk with no
// invalid part.
struct ChunkShape {
  size_t valid;
  size_t invalid;
  friend bool operator==(const ChunkShape&, const ChunkShape&) = default;
  friend std::ostream& operator<<(std::ostream& os, const ChunkShape& c) {
    return os << "(" << c.valid << " valid, " << c.invalid << " invalid)";
  }
};

inline std::vector<ChunkShape> reference_chunks(std::string_view s) {
  std::vector<ChunkShape> chunks;
  size_t start = 0;
  size_t i = 0;
  while (i < s.size()) {
    Utf8Step step = utf8_step(s, i);
    if (step.kind != Utf8Step::Kind::Char) {
      chunks.push_back({i - start, step.len});
      start = i + step.len;
    }
    i += step.len;
  }
  if (start < s.size()) chunks.push_back({s.size() - start, 0});
  return chunks;
}

// Every bad or truncated sequence becomes one U+FFFD.
inline std::string reference_lossy(std::string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    Utf8Step step = utf8_step(s, i);
    if (step.kind == Utf8Step::Kind::Char)
      out.append(s.substr(i, step.len));
    else
      out += "\xEF\xBF\xBD";
    i += step.len;
  }
  return out;
}

// A random scalar value, each encoded length equally likely.
inline char32_t random_scalar(std::mt19937& rng) {
  for (;;) {
    char32_t c;
    switch (rng() % 4) {
      case 0:
        c = rng() % 0x80;
        break;
      case 1:
        c = 0x80 + rng() % (0x800 - 0x80);
        break;
      case 2:
        c = 0x800 + rng() % (0x10000 - 0x800);
        break;
      default:
        c = 0x10000 + rng() % (0x110000 - 0x10000);
        break;
    }
    if (c < 0xD800 || c > 0xDFFF) return c;
  }
}

// Random characters mixed with ASCII runs, some long enough for the
// block-at-a-time paths (up to 150 bytes).
inline std::u32string random_text(std::mt19937& rng, size_t pieces) {
  std::u32string text;
  for (size_t p = 0; p < pieces; ++p) {
    if (rng() % 3 == 0) {
      size_t run = rng() % 4 == 0 ? rng() % 151 : rng() % 20;
      for (size_t k = 0; k < run; ++k) text += static_cast<char32_t>(0x20 + rng() % 0x5F);
    } else {
      text += random_scalar(rng);
    }
  }
  return text;
}

// Valid UTF-8 with a few damaged places: bytes replaced (by random bytes or
// ones at the edges of the lead and continuation ranges), inserted or removed,
// or the text cut short.
inline std::string mutated_text(std::mt19937& rng) {
  static const uint8_t kEdges[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                   0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  std::string s = utf8_encode(random_text(rng, rng() % 24));
  size_t mutations = rng() % 4;
  for (size_t m = 0; m < mutations && !s.empty(); ++m) {
    size_t at = rng() % s.size();
    uint8_t byte = rng() % 2 ? static_cast<uint8_t>(rng()) : kEdges[rng() % sizeof kEdges];
    switch (rng() % 4) {
      case 0:
        s[at] = static_cast<char>(byte);
        break;
      case 1:
        s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(byte));
        break;
      case 2:
        s.erase(at, 1);
        break;
      default:
        s.resize(at);
        break;
    }
  }
  return s;
}

inline std::string hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace vesk_test
