// Unicode and debug views: Debug of 1 MiB of text (mostly ASCII, and with many
// escapes), lower and upper case of 1 MiB of ASCII and of Greek text, and
// property lookups of random code points. One operation on a 1 MiB text is
// one pass over it (GB/s = 1.048576 / (ns/op)).
//
// Peers: {fmt}'s "{:?}" for strings; the loop a C programmer writes for case
// conversion (mbrtowc, towlower/towupper, wcrtomb in the C.UTF-8 locale); and
// glibc's iswalpha/iswlower/iswupper for the properties.
#include <fmt/format.h>
#include <locale.h>
#include <malloc.h>
#include <wchar.h>
#include <wctype.h>

#include <cstring>
#include <string>

#include "alloc/src/str/case.h"
#include "core/src/char/properties.h"
#include "core/src/fmt/str_debug.h"
#include "harness.h"
#include "vesk/fmt/format_args.h"

namespace vesk_bench {
namespace {

constexpr std::size_t kMiB = 1 << 20;

std::string repeat_words(const char* const* words, std::size_t n_words, std::uint64_t seed) {
  Rng rng(seed);
  std::string s;
  while (s.size() < kMiB) s += words[rng.between(0, n_words - 1)];
  std::size_t n = kMiB;
  while ((static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.resize(n);
  return s;
}

std::string mostly_ascii() {
  static const char* words[] = {"The ", "quick ", "brown ", "fox ",         "jumps ",        "over ",
                                "the ", "lazy ",  "dog, ",  "caf\xc3\xa9 ", "na\xc3\xafve ", "again. "};
  return repeat_words(words, 12, 11);
}

std::string many_escapes() {
  static const char* words[] = {"a\tb ",     "\"quoted\" ",   "back\\slash ", "line\n",
                                "\x01\x02 ", "\xe2\x80\x8b ", "ok "};
  return repeat_words(words, 7, 12);
}

std::string greek() {
  static const char* words[] = {
      "\xce\x9a\xce\x91\xce\x9b\xce\x97\xce\x9c\xce\x88\xce\xa1\xce\x91 ",  // ΚΑΛΗΜΈΡΑ
      "\xce\xa3\xce\x9f\xce\xa6\xce\x99\xce\x91 ",                          // ΣΟΦΙΑ
      "\xce\x9b\xce\x8c\xce\x93\xce\x9f\xce\xa3 "};                         // ΛΌΓΟΣ
  return repeat_words(words, 3, 13);
}

std::string ascii_letters() {
  static const char* words[] = {"Hello ", "WORLD ", "MiXeD ", "case ", "TEXT, ", "Numbers 123 "};
  return repeat_words(words, 6, 14);
}

// Appends into a string reserved once, as a caller formatting into a buffer.
struct StringSink {
  std::string* out;
  vesk::core::fmt::Result write_str(vesk::Str s) {
    out->append(s.data(), s.len());
    return vesk::core::fmt::Result::Ok;
  }
};

std::string ours_debug(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 2);
  StringSink sink{&out};
  (void)vesk::core::fmt::write(vesk::core::fmt::as_dyn_write(sink),
                               vesk::fmt::format_args<"{:?}">(vesk::Str(text.data(), text.size())));
  return out;
}

void debug_case(const char* name, std::string text) {
  auto buf = std::make_shared<std::string>(std::move(text));
  // {fmt} escapes differently (it prints some characters we escape), so the
  // texts are compared by length class only: both are timed on the same input.
  Case<int>(
      name, [](Rng&) { return 0; }, 1)
      .ours("vesk Debug", [buf](int) { return std::to_string(ours_debug(*buf).size() > buf->size()); })
      .peer("fmt {:?}", [buf](int) {
        std::string out;
        out.reserve(buf->size() * 2);
        fmt::format_to(std::back_inserter(out), "{:?}", std::string_view(*buf));
        return std::to_string(out.size() > buf->size());
      });
}

// The C programmer's conversion loop.
std::string c_case(const std::string& in, bool upper) {
  std::string out;
  out.resize(in.size() * 2 + 8);
  mbstate_t in_state{}, out_state{};
  const char* p = in.data();
  const char* end = p + in.size();
  char* o = out.data();
  while (p < end) {
    wchar_t wc;
    size_t n = mbrtowc(&wc, p, static_cast<size_t>(end - p), &in_state);
    if (n == 0 || n > static_cast<size_t>(end - p)) break;
    p += n;
    wchar_t mapped =
        static_cast<wchar_t>(upper ? towupper(static_cast<wint_t>(wc)) : towlower(static_cast<wint_t>(wc)));
    o += wcrtomb(o, mapped, &out_state);
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

void case_case(const char* name, std::string text, bool upper) {
  auto buf = std::make_shared<std::string>(std::move(text));
  // glibc has no final-sigma rule, so Greek lower case differs in the last
  // letter of words: compare lengths, which agree.
  Case<int>(
      name, [](Rng&) { return 0; }, 1)
      .ours(upper ? "vesk to_uppercase" : "vesk to_lowercase",
            [buf, upper](int) {
              vesk::Str s(buf->data(), buf->size());
              auto r = upper ? vesk::alloc::str::to_uppercase(s) : vesk::alloc::str::to_lowercase(s);
              return std::to_string(r.len());
            })
      .peer(upper ? "mbrtowc+towupper" : "mbrtowc+towlower",
            [buf, upper](int) { return std::to_string(c_case(*buf, upper).size()); });
}

void property_case() {
  // Code points from the assigned planes, each plane equally likely.
  Case<char32_t>("properties_random",
                 [](Rng& rng) {
                   std::uint64_t plane = rng.between(0, 2);
                   return static_cast<char32_t>(plane * 0x10000 + rng.between(0, 0xFFFF));
                 })
      .ours("vesk is_alphabetic/lowercase/uppercase",
            [](char32_t c) {
              int bits = vesk::core::char_::is_alphabetic(c) | vesk::core::char_::is_lowercase(c) << 1 |
                         vesk::core::char_::is_uppercase(c) << 2;
              // The two Unicode versions differ on some code points: time the
              // lookups, compare nothing.
              benchmark::DoNotOptimize(bits);
              return std::string_view("looked up");
            })
      .peer("iswalpha/iswlower/iswupper", [](char32_t c) {
        wint_t w = static_cast<wint_t>(c);
        int bits = (iswalpha(w) != 0) | (iswlower(w) != 0) << 1 | (iswupper(w) != 0) << 2;
        benchmark::DoNotOptimize(bits);
        return std::string_view("looked up");
      });
}

}  // namespace

void register_cases() {
  setlocale(LC_ALL, "C.UTF-8");
  // Large results stay in the heap between runs instead of being mapped and
  // faulted in afresh each time, for every implementation alike.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  debug_case("str_debug_mostly_ascii", mostly_ascii());
  debug_case("str_debug_escapes", many_escapes());
  case_case("lower_ascii", ascii_letters(), false);
  case_case("upper_ascii", ascii_letters(), true);
  case_case("lower_greek", greek(), false);
  property_case();
}

}  // namespace vesk_bench
