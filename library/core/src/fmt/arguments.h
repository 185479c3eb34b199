// Arguments: a compiled format template with its argument records, two words
// passed by value.
//
// Word 0 points to the template, or to the text itself in the static-string
// form. Word 1 points to the first argument record (records are word-aligned,
// so bit 0 is clear), or holds (length << 1) | 1 in the static-string form.
// The template's bytes are described in template_tag.h.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/result.h"
#include "core/src/option/option.h"
#include "core/src/primitive.h"
#include "core/src/str/str.h"

namespace vesk::core::fmt {

class Formatter;

// A formatting function: the value's address and a formatter.
using FmtFn = Result (*)(const void* value, Formatter* f);

namespace rt {

// One argument record, two words. A value record holds the value's address and
// its formatting function; a count record (a run-time width or precision) holds
// null and the count in bytes 4 and 5.
class Argument {
 public:
  static Argument new_value(const void* value, FmtFn fmt) {
    return Argument(value, reinterpret_cast<usize>(fmt));
  }
  static constexpr Argument from_count(u16 count) { return Argument(nullptr, count); }

  const void* value() const { return value_; }
  FmtFn formatter() const { return reinterpret_cast<FmtFn>(word1_); }
  u16 count() const { return static_cast<u16>(word1_); }

 private:
  constexpr Argument(const void* value, usize word1) : value_(value), word1_(word1) {}
  const void* value_;
  usize word1_;
};

static_assert(sizeof(Argument) == 8 && alignof(Argument) == 4);

}  // namespace rt

class Arguments {
 public:
  // A template of bytes and the records its placeholders name.
  static Arguments new_template(const u8* tmpl, const rt::Argument* args) {
    return Arguments(tmpl, reinterpret_cast<usize>(args));
  }
  // The static-string form: the text alone, no template walk.
  static constexpr Arguments new_const(str::Str text) {
    return Arguments(text.data(), (text.len() << 1) | 1);
  }

  // The text when this is the static-string form, nothing otherwise (also for
  // templates that hold only literals).
  constexpr option::Option<str::Str> as_str() const {
    if (is_static()) return str::Str(static_cast<const char*>(ptr_), len_or_args_ >> 1);
    return option::None;
  }

  constexpr bool is_static() const { return (len_or_args_ & 1) != 0; }
  const u8* template_bytes() const { return static_cast<const u8*>(ptr_); }
  const rt::Argument* args() const { return reinterpret_cast<const rt::Argument*>(len_or_args_); }

  // The capacity estimate for formatting into a new string: the static text's
  // length; for a template twice its literal bytes, or 0 when it starts with a
  // placeholder and holds fewer than 16 literal bytes.
  VESK_EXPORT usize estimated_capacity() const;

 private:
  constexpr Arguments(const void* ptr, usize word1) : ptr_(ptr), len_or_args_(word1) {}
  const void* ptr_;
  usize len_or_args_;
};

static_assert(sizeof(Arguments) == 8);

}  // namespace vesk::core::fmt
