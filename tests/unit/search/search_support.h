// Helpers for the search tests: exact-size heap copies of texts, search steps
// in a printable form, and the naive searches the searchers are checked
// against.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/str/pattern/search_step.h"
#include "core/src/str/str.h"

namespace vesk_test {

// A copy of some bytes in a heap block of exactly their size plus `offset`
// bytes before them, so that the sanitizers catch reads past the end (a
// trailing NUL or spare capacity would hide them).
class ExactBuffer {
 public:
  explicit ExactBuffer(std::string_view bytes, size_t offset = 0)
      : block_(new uint8_t[offset + bytes.size()]), offset_(offset), len_(bytes.size()) {
    if (!bytes.empty()) std::memcpy(block_ + offset, bytes.data(), bytes.size());
  }
  ExactBuffer(const ExactBuffer&) = delete;
  ExactBuffer& operator=(const ExactBuffer&) = delete;
  ~ExactBuffer() { delete[] block_; }

  const uint8_t* data() const { return block_ + offset_; }
  size_t size() const { return len_; }
  vesk::Str str() const { return vesk::Str::from_utf8_unchecked(data(), len_); }

 private:
  uint8_t* block_;
  size_t offset_;
  size_t len_;
};

inline std::string to_std(vesk::Str s) { return std::string(s.data(), s.len()); }

// A search step as the tests write it: 'M' or 'R' with a range, or 'D'.
struct Step {
  char kind;
  size_t a;
  size_t b;
  friend bool operator==(const Step&, const Step&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Step& s) {
  if (s.kind == 'D') return os << "Done";
  return os << (s.kind == 'M' ? "Match(" : "Reject(") << s.a << ", " << s.b << ")";
}

inline Step step_of(vesk::core::str::pattern::SearchStep s) {
  using Kind = vesk::core::str::pattern::SearchStep::Kind;
  switch (s.kind) {
    case Kind::Match:
      return {'M', s.start, s.end};
    case Kind::Reject:
      return {'R', s.start, s.end};
    default:
      return {'D', 0, 0};
  }
}

using Matches = std::vector<std::pair<size_t, size_t>>;

// The leftmost match, then the leftmost one after it, and so on. An empty
// needle matches at every character boundary.
inline Matches naive_forward(const std::string& hay, const std::string& needle) {
  Matches out;
  size_t n = needle.size();
  for (size_t p = 0; p + n <= hay.size();) {
    bool boundary = p == hay.size() || (static_cast<unsigned char>(hay[p]) & 0xC0) != 0x80;
    if (boundary && hay.compare(p, n, needle) == 0) {
      out.emplace_back(p, p + n);
      p += n == 0 ? 1 : n;
    } else {
      ++p;
    }
  }
  return out;
}

// The rightmost match, then the rightmost one before it, and so on.
inline Matches naive_backward(const std::string& hay, const std::string& needle) {
  Matches out;
  size_t n = needle.size();
  if (n > hay.size()) return out;
  for (size_t e = hay.size() + 1; e-- > n;) {
    size_t p = e - n;
    bool boundary = p == hay.size() || (static_cast<unsigned char>(hay[p]) & 0xC0) != 0x80;
    if (boundary && hay.compare(p, n, needle) == 0) {
      out.emplace_back(p, e);
      if (n == 0) continue;
      e = p + 1;
    }
  }
  return out;
}

inline bool is_boundary(const std::string& s, size_t i) {
  return i == 0 || i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
}

}  // namespace vesk_test
