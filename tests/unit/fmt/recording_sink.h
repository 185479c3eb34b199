// Test sinks and hand-built templates for the formatting engine.
//
// RecordingSink keeps every call made on it (which operation, with what), can
// refuse the N-th call, and keeps the text of the calls it accepted.
// TemplateBuilder writes template bytes piece by piece, so a test states the
// exact encoding the engine reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/src/char/methods.h"
#include "core/src/fmt/arguments.h"
#include "core/src/fmt/formatter.h"
#include "core/src/fmt/options.h"
#include "core/src/fmt/write.h"

namespace vesk_test {

namespace vfmt = vesk::core::fmt;

inline std::string utf8(char32_t c) {
  char buf[4];
  size_t n = vesk::core::char_::encode_utf8_raw(static_cast<uint32_t>(c), reinterpret_cast<uint8_t*>(buf));
  return std::string(buf, n);
}

struct SinkCall {
  enum Kind { Str, Char } kind;
  std::string text;  // the text, or the character's UTF-8 form

  friend bool operator==(const SinkCall&, const SinkCall&) = default;
};

inline SinkCall str_call(std::string text) { return {SinkCall::Str, std::move(text)}; }
inline SinkCall char_call(char32_t c) { return {SinkCall::Char, utf8(c)}; }

inline std::ostream& operator<<(std::ostream& os, const SinkCall& c) {
  return os << (c.kind == SinkCall::Str ? "write_str(\"" : "write_char('") << c.text
            << (c.kind == SinkCall::Str ? "\")" : "')");
}

class RecordingSink {
 public:
  // The call with this 0-based number fails (and every later one is recorded
  // but also fails); -1 never fails.
  explicit RecordingSink(int fail_at = -1) : fail_at_(fail_at) {}

  vfmt::Result write_str(vesk::Str s) {
    return record(SinkCall{SinkCall::Str, std::string(s.data(), s.len())});
  }
  vfmt::Result write_char(char32_t c) { return record(SinkCall{SinkCall::Char, utf8(c)}); }

  std::vector<SinkCall> calls;
  std::string out;  // the text of the accepted calls

 private:
  vfmt::Result record(SinkCall call) {
    bool fail = fail_at_ >= 0 && static_cast<int>(calls.size()) >= fail_at_;
    if (!fail) out += call.text;
    calls.push_back(std::move(call));
    return fail ? vfmt::Result::Err : vfmt::Result::Ok;
  }
  int fail_at_;
};

// A sink with write_str only: write_char and write_fmt take the defaults.
struct StrOnlySink {
  vfmt::Result write_str(vesk::Str s) {
    pieces.emplace_back(s.data(), s.len());
    return vfmt::Result::Ok;
  }
  std::vector<std::string> pieces;
};

// Options built the way a placeholder reads: opts().right().width(6) for {:>6}.
struct Opts {
  uint32_t flags = vfmt::flags::DEFAULT;
  uint16_t w = 0;
  uint16_t p = 0;

  constexpr Opts align(uint32_t a) const {
    return {(flags & ~vfmt::flags::ALIGN_MASK) | (a << vfmt::flags::ALIGN_SHIFT), w, p};
  }
  constexpr Opts left() const { return align(0); }
  constexpr Opts right() const { return align(1); }
  constexpr Opts center() const { return align(2); }
  constexpr Opts fill(char32_t c) const { return {(flags & ~vfmt::flags::FILL_MASK) | c, w, p}; }
  constexpr Opts width(uint16_t n) const { return {flags | vfmt::flags::WIDTH, n, p}; }
  constexpr Opts precision(uint16_t n) const { return {flags | vfmt::flags::PRECISION, w, n}; }
  constexpr Opts plus() const { return {flags | vfmt::flags::SIGN_PLUS, w, p}; }
  constexpr Opts alternate() const { return {flags | vfmt::flags::ALTERNATE, w, p}; }
  constexpr Opts zero() const { return {flags | vfmt::flags::SIGN_AWARE_ZERO_PAD, w, p}; }
  constexpr Opts with(uint32_t bits) const { return {flags | bits, w, p}; }

  constexpr operator vfmt::FormattingOptions() const { return {flags, w, p}; }
};

constexpr Opts opts() { return {}; }

class TemplateBuilder {
 public:
  // A short literal (1 to 127 bytes).
  TemplateBuilder& lit(const std::string& text) {
    bytes_.push_back(static_cast<uint8_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  // The long form, any length up to 65535.
  TemplateBuilder& long_lit(const std::string& text) {
    bytes_.push_back(0x80);
    u16(static_cast<uint16_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  TemplateBuilder& byte(uint8_t b) {
    bytes_.push_back(b);
    return *this;
  }
  TemplateBuilder& u16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  TemplateBuilder& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  // A placeholder with the options word and width and precision that `o` has.
  TemplateBuilder& placeholder(const Opts& o) {
    uint8_t tag = 0xC1;
    if (o.flags & vfmt::flags::WIDTH) tag |= 0x02;
    if (o.flags & vfmt::flags::PRECISION) tag |= 0x04;
    byte(tag).u32(o.flags);
    if (tag & 0x02) u16(o.w);
    if (tag & 0x04) u16(o.p);
    return *this;
  }
  std::vector<uint8_t> end() {
    bytes_.push_back(0x00);
    return bytes_;
  }

 private:
  std::vector<uint8_t> bytes_;
};

// Runs a template (or static string) into a fresh recording sink.
struct Written {
  vfmt::Result result;
  RecordingSink sink;
};

inline Written run(vfmt::Arguments args, int fail_at = -1) {
  Written r{vfmt::Result::Ok, RecordingSink(fail_at)};
  r.result = vfmt::write(vfmt::as_dyn_write(r.sink), args);
  return r;
}

// The formatting function of Trait<T>, as an argument record holds it.
template <template <class> class Trait, class T>
vfmt::Result call_trait(const void* value, vfmt::Formatter* f) {
  return Trait<T>::fmt(*static_cast<const T*>(value), *f);
}

template <class T>
vesk::core::fmt::rt::Argument display_arg(const T& value) {
  return vesk::core::fmt::rt::Argument::new_value(&value, &call_trait<vfmt::Display, T>);
}

// The text that one formatting call writes with these options.
template <class F>
std::string with_formatter(const vfmt::FormattingOptions& o, F&& body) {
  RecordingSink sink;
  vfmt::Formatter f(vfmt::as_dyn_write(sink), o);
  EXPECT_EQ(body(f), vfmt::Result::Ok);
  return sink.out;
}

}  // namespace vesk_test
