// Text: UTF-8 validation, lossy conversion, UTF-16 conversion, character
// counting, byte search and substring search over 1 MiB buffers (one
// operation is one pass over the buffer, so GB/s = 1.048576 / (ns/op)), and
// byte search over 35-byte lines.
//
// Peers: glibc (memchr, memrchr, memmem, mbstowcs(NULL, s, 0) in the C.UTF-8
// locale for validation, iconv for UTF-16) and plain byte loops.
#include <iconv.h>
#include <locale.h>
#include <malloc.h>
#include <stdlib.h>
#include <string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "alloc/src/borrow/cow.h"
#include "alloc/src/string/string.h"
#include "core/src/slice/memchr.h"
#include "core/src/str/converts.h"
#include "core/src/str/count.h"
#include "core/src/str/pattern/str_searcher.h"
#include "harness.h"

namespace vesk_bench {
namespace {

constexpr std::size_t kMiB = 1 << 20;

std::string ascii_text() {
  static const char* words[] = {"the ", "quick ", "brown ",  "fox ",  "jumps ", "over ",   "lazy ",  "dogs ",
                                "and ", "runs ",  "away.\n", "Then ", "it ",    "sleeps ", "again, "};
  Rng rng(1);
  std::string s;
  while (s.size() < kMiB) s += words[rng.between(0, 14)];
  s.resize(kMiB);
  return s;
}

// Several scripts and emoji; about a quarter of the bytes are ASCII.
std::string mixed_text() {
  static const char* words[] = {
      "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 ",                          // Привет
      "\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1 ",          // Καλημέρα
      "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e ",                                      // 日本語
      "\xe4\xb8\xad\xe6\x96\x87 ",                                                  // 中文
      "\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80 ",  // हिन्दी
      "\xf0\x9f\x98\x80 ",
      "\xf0\x9f\x8c\x8d ",  // emoji
      "text ",
      "and ",
      "more, ",
      "ok\n"};
  Rng rng(2);
  std::string s;
  while (s.size() < kMiB) s += words[rng.between(0, 10)];
  // Cut back to the last whole character.
  std::size_t n = kMiB;
  while ((static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.resize(n);
  return s;
}

const vesk::u8* bytes(const std::string& s) { return reinterpret_cast<const vesk::u8*>(s.data()); }

// A plain validator: the byte loop a C programmer writes.
bool loop_validate(const unsigned char* s, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = s[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    int w = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (w == 0 || i + w > n) return false;
    unsigned char lo = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
    unsigned char hi = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
    if (s[i + 1] < lo || s[i + 1] > hi) return false;
    for (int k = 2; k < w; ++k)
      if ((s[i + k] & 0xC0) != 0x80) return false;
    i += w;
  }
  return true;
}

std::string yes_no(bool b) { return b ? "valid" : "invalid"; }

void validation_case(const char* name, std::string text) {
  auto buf = std::make_shared<std::string>(std::move(text));
  Case<int>(
      name, [](Rng&) { return 0; }, 1)
      .ours("vesk::from_utf8",
            [buf](int) {
              return yes_no(vesk::core::str::converts::from_utf8(bytes(*buf), buf->size()).is_ok());
            })
      .peer("mbstowcs",
            [buf](int) { return yes_no(mbstowcs(nullptr, buf->c_str(), 0) != static_cast<size_t>(-1)); })
      .peer("byte_loop", [buf](int) {
        return yes_no(loop_validate(reinterpret_cast<const unsigned char*>(buf->data()), buf->size()));
      });
}

void lossy_case() {
  auto buf = std::make_shared<std::string>(mixed_text());
  Case<int>(
      "lossy_valid_mixed", [](Rng&) { return 0; }, 1)
      .ours("vesk::from_utf8_lossy",
            [buf](int) {
              auto s = vesk::alloc::string::String::from_utf8_lossy(bytes(*buf), buf->size());
              return std::to_string(s.as_str().len());
            })
      .peer("byte_loop", [buf](int) {
        bool ok = loop_validate(reinterpret_cast<const unsigned char*>(buf->data()), buf->size());
        return std::to_string(ok ? buf->size() : 0);
      });
}

void utf16_case() {
  std::string text = mixed_text();
  auto units = std::make_shared<std::vector<vesk::u16>>();
  // Encode to UTF-16 (little-endian, native here).
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    unsigned char b = s[i];
    uint32_t c;
    int w = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    c = w == 1 ? b : w == 2 ? b & 0x1F : w == 3 ? b & 0x0F : b & 0x07;
    for (int k = 1; k < w; ++k) c = (c << 6) | (s[i + k] & 0x3F);
    i += w;
    if (c >= 0x10000) {
      units->push_back(static_cast<vesk::u16>(0xD800 + ((c - 0x10000) >> 10)));
      units->push_back(static_cast<vesk::u16>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units->push_back(static_cast<vesk::u16>(c));
    }
  }
  Case<int>(
      "utf16_to_utf8", [](Rng&) { return 0; }, 1)
      .ours("vesk::from_utf16",
            [units](int) {
              auto r = vesk::alloc::string::String::from_utf16(units->data(), units->size());
              return std::to_string(r.value().len());
            })
      .peer("iconv", [units](int) {
        iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
        std::string out(units->size() * 3, '\0');
        char* in = reinterpret_cast<char*>(units->data());
        size_t in_left = units->size() * 2;
        char* o = out.data();
        size_t out_left = out.size();
        iconv(cd, &in, &in_left, &o, &out_left);
        iconv_close(cd);
        return std::to_string(out.size() - out_left);
      });
}

void count_case() {
  auto buf = std::make_shared<std::string>(mixed_text());
  Case<int>(
      "count_chars_mixed", [](Rng&) { return 0; }, 1)
      .ours("vesk::do_count_chars",
            [buf](int) {
              return std::to_string(vesk::core::str::count::do_count_chars(
                  vesk::Str::from_utf8_unchecked(bytes(*buf), buf->size())));
            })
      .peer("mbstowcs", [buf](int) { return std::to_string(mbstowcs(nullptr, buf->c_str(), 0)); })
      .peer("byte_loop", [buf](int) {
        std::size_t n = 0;
        for (unsigned char c : *buf) n += (c & 0xC0) != 0x80;
        return std::to_string(n);
      });
}

std::string position(vesk::Option<vesk::usize> p) { return p.is_some() ? std::to_string(p.value()) : "none"; }
std::string position(const void* base, const void* hit) {
  return hit == nullptr ? "none"
                        : std::to_string(static_cast<const char*>(hit) - static_cast<const char*>(base));
}

void byte_search_cases() {
  // The byte is absent: every implementation scans the whole buffer.
  auto buf = std::make_shared<std::string>(ascii_text());
  Case<int>(
      "memchr_absent", [](Rng&) { return 0; }, 1)
      .ours("vesk::memchr_aligned",
            [buf](int) {
              return position(vesk::core::slice::memchr::memchr_aligned('#', bytes(*buf), buf->size()));
            })
      .peer("glibc memchr",
            [buf](int) { return position(buf->data(), memchr(buf->data(), '#', buf->size())); })
      .peer("byte_loop", [buf](int) {
        for (std::size_t i = 0; i < buf->size(); ++i)
          if ((*buf)[i] == '#') return std::to_string(i);
        return std::string("none");
      });
  Case<int>(
      "memrchr_absent", [](Rng&) { return 0; }, 1)
      .ours(
          "vesk::memrchr",
          [buf](int) { return position(vesk::core::slice::memchr::memrchr('#', bytes(*buf), buf->size())); })
      .peer("glibc memrchr",
            [buf](int) { return position(buf->data(), memrchr(buf->data(), '#', buf->size())); });

  // Lines of 35 bytes ending in a newline, one line per operation.
  auto lines = std::make_shared<std::string>();
  Rng rng(3);
  for (int i = 0; i < 4096; ++i) {
    for (int k = 0; k < 34; ++k) *lines += static_cast<char>('a' + rng.between(0, 25));
    *lines += '\n';
  }
  Case<int>("memchr_line35", [](Rng& r) { return static_cast<int>(r.between(0, 4095)); })
      .ours("vesk::memchr",
            [lines](int i) {
              return position(vesk::core::slice::memchr::memchr('\n', bytes(*lines) + 35 * i, 35));
            })
      .peer("glibc memchr", [lines](int i) {
        const char* p = lines->data() + 35 * i;
        return position(p, memchr(p, '\n', 35));
      });
}

// The needle occurs once, at the end of the haystack; its prefixes occur often.
void substring_case(const char* name, std::size_t needle_len) {
  auto hay = std::make_shared<std::string>(ascii_text());
  auto needle = std::make_shared<std::string>(hay->substr(hay->size() / 2, needle_len));
  (*needle)[needle_len - 1] = '#';
  hay->replace(hay->size() - needle_len, needle_len, *needle);
  Case<int>(
      name, [](Rng&) { return 0; }, 1)
      .ours("vesk::StrSearcher",
            [hay, needle](int) {
              vesk::core::str::pattern::StrSearcher s(vesk::Str(hay->data(), hay->size()),
                                                      vesk::Str(needle->data(), needle->size()));
              auto m = s.next_match();
              return m.is_some() ? std::to_string(m.value().start) : std::string("none");
            })
      .peer("glibc memmem", [hay, needle](int) {
        return position(hay->data(), memmem(hay->data(), hay->size(), needle->data(), needle->size()));
      });
}

void periodic_case() {
  auto hay = std::make_shared<std::string>(kMiB, 'a');
  auto needle = std::make_shared<std::string>(std::string(31, 'a') + "b");
  Case<int>(
      "substring_periodic", [](Rng&) { return 0; }, 1)
      .ours("vesk::StrSearcher",
            [hay, needle](int) {
              vesk::core::str::pattern::StrSearcher s(vesk::Str(hay->data(), hay->size()),
                                                      vesk::Str(needle->data(), needle->size()));
              auto m = s.next_match();
              return m.is_some() ? std::to_string(m.value().start) : std::string("none");
            })
      .peer("glibc memmem", [hay, needle](int) {
        return position(hay->data(), memmem(hay->data(), hay->size(), needle->data(), needle->size()));
      });
}

}  // namespace

void register_cases() {
  setlocale(LC_ALL, "C.UTF-8");
  // Large results stay in the heap between runs instead of being mapped and
  // faulted in afresh each time, for every implementation alike.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  validation_case("validate_ascii", ascii_text());
  validation_case("validate_mixed", mixed_text());
  lossy_case();
  utf16_case();
  count_case();
  byte_search_cases();
  substring_case("substring_4", 4);
  substring_case("substring_16", 16);
  substring_case("substring_64", 64);
  substring_case("substring_300", 300);
  periodic_case();
}

}  // namespace vesk_bench
