// Bytes in a heap block that ends right after them, so that AddressSanitizer
// reports any read past their end: no terminating NUL and no spare capacity
// hide an over-read. The start can be placed at any offset from a 16-byte
// boundary, to reach every alignment of the block-at-a-time paths.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "core/src/str/str.h"

namespace vesk_test {

class ExactBytes {
 public:
  explicit ExactBytes(std::string_view bytes, size_t offset = 0)
      : block_(static_cast<uint8_t*>(::operator new[](offset + bytes.size(), kAlign))),
        offset_(offset),
        size_(bytes.size()) {
    if (!bytes.empty()) std::memcpy(block_ + offset, bytes.data(), bytes.size());
  }
  ~ExactBytes() { ::operator delete[](block_, kAlign); }
  ExactBytes(const ExactBytes&) = delete;
  ExactBytes& operator=(const ExactBytes&) = delete;

  uint8_t* data() const { return block_ + offset_; }
  size_t size() const { return size_; }
  // The bytes as text; the caller knows they are UTF-8.
  vesk::Str str() const { return vesk::Str::from_utf8_unchecked(data(), size_); }

 private:
  static constexpr std::align_val_t kAlign{16};

  uint8_t* block_;
  size_t offset_;
  size_t size_;
};

}  // namespace vesk_test
