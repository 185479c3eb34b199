// Splitting arbitrary bytes into valid UTF-8 runs and the invalid pieces
// between them: each chunk is a valid text followed by 0 to 3 bytes that do
// not form a character.
#pragma once

#include "core/src/export.h"
#include "core/src/option/option.h"
#include "core/src/str/str.h"

namespace vesk::core::str::lossy {

struct Utf8Chunk {
  Str valid;
  const u8* invalid_ptr;
  usize invalid_len;

  bool has_invalid() const { return invalid_len != 0; }
};

class VESK_EXPORT Utf8Chunks {
 public:
  Utf8Chunks(const u8* bytes, usize len) : source_(bytes), len_(len) {}

  // The next chunk, or none when the input is exhausted (an empty input gives
  // none at once). A sequence cut off by the end of the input is invalid.
  Option<Utf8Chunk> next();

  // What is left to chunk.
  const u8* rest() const { return source_; }
  usize rest_len() const { return len_; }

 private:
  const u8* source_;
  usize len_;
};

// A view of bytes whose Debug form is a quoted text: valid runs with the debug
// escapes, each invalid byte as "\x" and two upper-case hexadecimal digits.
struct Debug {
  const u8* bytes;
  usize len;
};

// A view of bytes whose Display form is the text with one U+FFFD for each
// invalid piece (the pieces that Utf8Chunks yields), padded as text is:
// width, precision (a maximum number of characters, each U+FFFD counting as
// one), fill and alignment, default left.
struct Display {
  const u8* bytes;
  usize len;
};

}  // namespace vesk::core::str::lossy

#include "core/src/fmt/traits.h"

namespace vesk::core::fmt {
template <>
struct Debug<str::lossy::Debug> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const str::lossy::Debug& self, Formatter& f) { return fmt(&self, &f); }
};
template <>
struct Display<str::lossy::Display> {
  VESK_EXPORT static Result fmt(const void* self, Formatter* f);
  static Result fmt(const str::lossy::Display& self, Formatter& f) { return fmt(&self, &f); }
};
}  // namespace vesk::core::fmt
