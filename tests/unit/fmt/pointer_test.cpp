// Address formatting: the "0x" prefix in every case, the ten-character
// zero-padded alternate form, explicit widths, Debug of pointers, and the
// formatter's options put back afterwards, also when the sink fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/src/fmt/num.h"
#include "support/text.h"
#include "unit/fmt/recording_sink.h"
#include "vesk/fmt/format.h"

namespace vesk_test {
namespace {

using vesk::core::fmt::Debug;
using vesk::core::fmt::Formatter;
using vesk::core::fmt::FormattingOptions;
using vesk::core::fmt::pointer_fmt_inner;
using vesk::core::fmt::Result;
namespace flags = vesk::core::fmt::flags;

int* at(uintptr_t address) { return reinterpret_cast<int*>(address); }

struct Case {
  const char* format;
  const char* arg;
  std::string got;
  std::string want;
};
#define PTR_CASE(format, value, expected) \
  Case { format, #value, formatted<format>(value), expected }

TEST(PointerFormat, PrefixAndPadding) {
  const void* opaque = reinterpret_cast<const void*>(uintptr_t{0xBEEF});
  const char* text = reinterpret_cast<const char*>(uintptr_t{0x10});
  int* null = nullptr;
  const Case cases[] = {
      PTR_CASE("{:p}", at(0x1000), "0x1000"),
      PTR_CASE("{:#p}", at(0x1000), "0x00001000"),
      PTR_CASE("{:#20p}", at(0x1000), "0x000000000000001000"),
      PTR_CASE("{:p}", null, "0x0"),
      PTR_CASE("{:#p}", null, "0x00000000"),
      PTR_CASE("{:p}", at(0xFFFFFFFF), "0xffffffff"),
      PTR_CASE("{:#p}", at(0xFFFFFFFF), "0xffffffff"),
      PTR_CASE("{:#p}", at(0x12345678), "0x12345678"),
      PTR_CASE("{:p}", opaque, "0xbeef"),
      PTR_CASE("{:p}", text, "0x10"),
      // An explicit width replaces the ten characters of the alternate form.
      PTR_CASE("{:#4p}", at(0x1000), "0x1000"),
      PTR_CASE("{:#12p}", at(0x1000), "0x0000001000"),
      PTR_CASE("{:*<#12p}", at(0x1000), "0x0000001000"),
      PTR_CASE("{:10p}", at(0x1000), "    0x1000"),
      PTR_CASE("{:<10p}", at(0x1000), "0x1000    "),
      PTR_CASE("{:*^10p}", at(0x1000), "**0x1000**"),
      PTR_CASE("{:010p}", at(0x1000), "0x00001000"),
      PTR_CASE("{:+p}", at(0x1000), "+0x1000"),
      // Debug of a pointer is the same procedure; the hex flags change nothing.
      PTR_CASE("{:?}", at(0x1000), "0x1000"),
      PTR_CASE("{:#?}", at(0x1000), "0x00001000"),
      PTR_CASE("{:x?}", at(0xABC), "0xabc"),
      PTR_CASE("{:X?}", at(0xABC), "0xabc"),
      PTR_CASE("{:?}", null, "0x0"),
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << "'" << c.format << "' of " << c.arg;
}

TEST(PointerFormat, SeveralInOneTemplate) {
  // Each placeholder starts from its own options: the alternate form of the
  // first leaves nothing behind for the second.
  EXPECT_EQ(formatted<"{:#p} {:p} {:5}">(at(0x20), at(0x20), 7), "0x00000020 0x20     7");
}

void expect_same(const FormattingOptions& got, const FormattingOptions& want, const std::string& what) {
  EXPECT_EQ(got.flags, want.flags) << what;
  EXPECT_EQ(got.width, want.width) << what;
  EXPECT_EQ(got.precision, want.precision) << what;
}

// The options are put back whatever happened: pad_integral leaves fill '0' and
// right alignment behind when a write fails under zero padding.
TEST(PointerFormat, OptionsRestoredAfterwards) {
  const struct {
    const char* name;
    Opts options;
    const char* want;
  } cases[] = {
      {"{:p}", opts(), "0x1000"},
      {"{:#p}", opts().alternate(), "0x00001000"},
      {"{:#20p}", opts().alternate().width(20), "0x000000000000001000"},
      {"{:012p}", opts().zero().width(12), "0x0000001000"},
      {"{:*^#14.3p}", opts().fill('*').center().alternate().width(14).precision(3), "0x000000001000"},
      {"{:<+9p}", opts().plus().left().width(9), "+0x1000  "},
      {"unused bit 31 and #", opts().alternate().with(0x80000000u), "0x00001000"},
  };
  for (const auto& c : cases) {
    // -1: the sink accepts everything; otherwise the call with that number
    // fails (0: the prefix, 1 and later: zeros or the digits).
    for (int fail_at : {-1, 0, 1, 2, 3}) {
      RecordingSink sink(fail_at);
      Formatter f(vesk::core::fmt::as_dyn_write(sink), c.options);
      const FormattingOptions before = f.options();
      Result r = pointer_fmt_inner(0x1000, f);
      std::string what = std::string(c.name) + ", failing at call " + std::to_string(fail_at);
      expect_same(f.options(), before, what);
      if (fail_at < 0) {
        EXPECT_EQ(r, Result::Ok) << what;
        EXPECT_EQ(sink.out, c.want) << what;
      } else if (static_cast<size_t>(fail_at) < sink.calls.size()) {
        EXPECT_EQ(r, Result::Err) << what;
      }
    }
  }
}

TEST(PointerFormat, DebugRestoresOptionsToo) {
  for (int fail_at : {-1, 2}) {
    RecordingSink sink(fail_at);
    Formatter f(vesk::core::fmt::as_dyn_write(sink), opts().alternate());
    const FormattingOptions before = f.options();
    Result r = Debug<int*>::fmt(at(0x1000), f);
    EXPECT_EQ(r, fail_at < 0 ? Result::Ok : Result::Err);
    expect_same(f.options(), before, "Debug, failing at call " + std::to_string(fail_at));
    if (fail_at < 0) {
      EXPECT_EQ(sink.out, "0x00001000");
    }
  }
}

}  // namespace
}  // namespace vesk_test
