// format_to and write_fmt into sinks of one's own.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "support/text.h"
#include "vesk/fmt.h"

namespace {

using vesk::Str;
using vesk::usize;
using vesk::core::fmt::Result;

// A fixed buffer that refuses a text that does not fit whole.
template <usize N>
struct FixedBuffer {
  char data[N];
  usize len = 0;
  int calls = 0;
  bool write_str(Str text) {
    ++calls;
    if (text.len() > N - len) return false;
    memcpy(data + len, text.data(), text.len());
    len += text.len();
    return true;
  }
  std::string text() const { return std::string(data, len); }
};

// A bool sink with its own write_char, which must be the one used.
struct CharCounting {
  std::string out;
  int chars = 0;
  bool write_str(Str text) {
    out.append(text.data(), text.len());
    return true;
  }
  bool write_char(char32_t c) {
    ++chars;
    out += c < 0x80 ? static_cast<char>(c) : '?';
    return true;
  }
};

// A sink in the library's own terms.
struct ResultSink {
  std::string out;
  Result write_str(Str text) {
    out.append(text.data(), text.len());
    return Result::Ok;
  }
};

TEST(FormatTo, BoolSink) {
  FixedBuffer<64> b;
  EXPECT_EQ(vesk::fmt::format_to<"{} + {} = {:>3}">(b, 1, 2, 3), Result::Ok);
  EXPECT_EQ(b.text(), "1 + 2 =   3");
  // Appends after what is there.
  EXPECT_EQ(vesk::fmt::format_to<"; {:?}">(b, Str("x")), Result::Ok);
  EXPECT_EQ(b.text(), "1 + 2 =   3; \"x\"");
}

TEST(FormatTo, RefusalStopsAndKeepsWhatWasWritten) {
  FixedBuffer<8> b;
  EXPECT_EQ(vesk::fmt::format_to<"abc{}defgh{}">(b, 12, 3), Result::Err);
  // "abc", "12" fit; "defgh" does not: nothing after it is tried.
  EXPECT_EQ(b.text(), "abc12");
  EXPECT_EQ(b.calls, 3);
}

TEST(FormatTo, OwnWriteCharIsUsedForPadding) {
  CharCounting s;
  EXPECT_EQ(vesk::fmt::format_to<"[{:*>5}]">(s, 42), Result::Ok);
  EXPECT_EQ(s.out, "[***42]");
  EXPECT_EQ(s.chars, 3);
}

TEST(FormatTo, LibrarySinksAndStrings) {
  ResultSink r;
  EXPECT_EQ(vesk::fmt::format_to<"{:#x}">(r, 255), Result::Ok);
  EXPECT_EQ(r.out, "0xff");

  vesk::alloc::string::String s = vesk::alloc::string::String::from("n = ");
  EXPECT_EQ(vesk::fmt::format_to<"{}">(s, 7), Result::Ok);
  EXPECT_EQ(vesk_test::to_std(s), "n = 7");

  ResultSink behind;
  vesk::core::fmt::DynWrite dyn = vesk::core::fmt::as_dyn_write(behind);
  EXPECT_EQ(vesk::fmt::write_fmt(dyn, vesk::fmt::format_args<"{}-{}">(1, 2)), Result::Ok);
  EXPECT_EQ(behind.out, "1-2");
}

struct Pair {
  int a;
  int b;
};

}  // namespace

// A user type whose Display formats into the formatter it is given.
template <>
struct vesk::core::fmt::Display<Pair> {
  static Result fmt(const Pair& p, Formatter& f) { return vesk::fmt::format_to<"<{}|{}>">(f, p.a, p.b); }
};

namespace {

TEST(FormatTo, FormatterIsASink) {
  EXPECT_EQ(vesk_test::formatted<"[{}]">(Pair{1, -2}), "[<1|-2>]");
  // A refusal inside reaches the outer call.
  FixedBuffer<3> b;
  EXPECT_EQ(vesk::fmt::format_to<"{}">(b, Pair{10, 20}), Result::Err);
  EXPECT_EQ(b.text(), "<10");
}

}  // namespace
