// Text: UTF-8 validation, lossy conversion, UTF-16 conversion, character
// counting, byte search and substring search over 1 MiB buffers (one
// operation is one pass over the buffer, so GB/s = 1.048576 / (ns/op)), and
// byte search over 35-byte lines. Substring search runs both on word text
// whose needles hold a byte the text lacks and on haystacks where every byte
// of the needle is common (DNA-like text, Cyrillic and Greek prose).
//
// Peers: glibc (memchr, memrchr, memmem, mbstowcs(NULL, s, 0) in the C.UTF-8
// locale for validation, iconv for UTF-16) and plain byte loops.
#include <iconv.h>
#include <locale.h>
#include <malloc.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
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

// One substring search in a whole haystack: the start of the first match, or
// "none".
void substring_search(const std::string& name, std::shared_ptr<std::string> hay,
                      std::shared_ptr<std::string> needle) {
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

// The needle occurs once, at the end of the haystack; its prefixes occur often.
void substring_case(const char* name, std::size_t needle_len) {
  auto hay = std::make_shared<std::string>(ascii_text());
  auto needle = std::make_shared<std::string>(hay->substr(hay->size() / 2, needle_len));
  (*needle)[needle_len - 1] = '#';
  hay->replace(hay->size() - needle_len, needle_len, *needle);
  substring_search(name, hay, needle);
}

void periodic_case() {
  substring_search("substring_periodic", std::make_shared<std::string>(kMiB, 'a'),
                   std::make_shared<std::string>(std::string(31, 'a') + "b"));
}

// Haystacks where every byte of a needle taken from them is common: DNA-like
// text and two alphabetic scripts. `letters` are the characters that the
// needles' edits swap.
struct CommonBytes {
  const char* name;
  std::string text;
  std::vector<std::string> letters;
};

// Picks one of `weights.size()` items with the given weights.
class Weighted {
 public:
  explicit Weighted(const std::vector<double>& weights) {
    double sum = 0;
    for (double w : weights) cumulative_.push_back(sum += w);
  }
  std::size_t pick(Rng& rng) const {
    double x = static_cast<double>(rng.next() >> 11) * 0x1p-53 * cumulative_.back();
    auto at = std::upper_bound(cumulative_.begin(), cumulative_.end(), x);
    return std::min(static_cast<std::size_t>(at - cumulative_.begin()), cumulative_.size() - 1);
  }

 private:
  std::vector<double> cumulative_;
};

const std::vector<std::string> kBases = {"A", "C", "G", "T"};

std::string random_bases(Rng& rng, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += "ACGT"[rng.between(0, 3)];
  return s;
}

// Uniformly random bases.
std::string dna_random() {
  Rng rng(11);
  return random_bases(rng, kMiB);
}

// Random stretches between copies of a few dozen repeated elements (each copy
// with about 3% of its bases changed, some cut short) and short tandem repeats
// (a unit of 1 to 6 bases repeated over 20 to 200 bases), as in genomes.
std::string dna_with_repeats() {
  Rng rng(12);
  std::vector<std::string> families;
  for (int i = 0; i < 32; ++i) families.push_back(random_bases(rng, rng.between(200, 2000)));
  std::string s;
  while (s.size() < kMiB) {
    s += random_bases(rng, rng.between(100, 3000));
    std::uint64_t kind = rng.between(0, 99);
    if (kind < 60) {
      const std::string& f = families[rng.between(0, families.size() - 1)];
      std::size_t from = rng.coin() ? 0 : rng.between(0, f.size() / 2);
      for (std::size_t i = from; i < f.size(); ++i)
        s += rng.between(0, 99) < 3 ? "ACGT"[rng.between(0, 3)] : f[i];
    } else {
      std::string unit = random_bases(rng, rng.between(1, 6));
      std::size_t len = rng.between(20, 200);
      for (std::size_t i = 0; i < len; ++i) s += unit[i % unit.size()];
    }
  }
  s.resize(kMiB);
  return s;
}

// Prose-like text in one script: words built from the script's letters at
// their usual frequencies, drawn from a vocabulary by a Zipf law, in sentences
// with capitals, commas and line breaks.
std::string script_text(std::uint64_t seed, const std::vector<std::string>& lower,
                        const std::vector<std::string>& upper, const std::vector<double>& frequency) {
  Rng rng(seed);
  const Weighted letter(frequency);
  const Weighted length({4, 9, 10, 11, 11, 11, 10, 9, 8, 6, 4, 3, 2, 1, 1});
  std::vector<std::vector<std::size_t>> vocabulary(4000);
  for (auto& word : vocabulary)
    for (std::size_t k = length.pick(rng) + 1; k > 0; --k) word.push_back(letter.pick(rng));
  // The most frequent words are the short ones.
  std::stable_sort(vocabulary.begin(), vocabulary.begin() + 60,
                   [](const auto& a, const auto& b) { return a.size() < b.size(); });
  std::vector<double> zipf;
  for (std::size_t i = 0; i < vocabulary.size(); ++i) zipf.push_back(1.0 / static_cast<double>(i + 1));
  const Weighted word(zipf);
  std::string s;
  while (s.size() < kMiB) {
    std::size_t words = rng.between(4, 20);
    for (std::size_t w = 0; w < words; ++w) {
      const auto& letters = vocabulary[word.pick(rng)];
      for (std::size_t i = 0; i < letters.size(); ++i) s += (w == 0 && i == 0 ? upper : lower)[letters[i]];
      if (w + 1 == words) {
        s += rng.between(0, 9) == 0 ? "?" : ".";
        s += rng.between(0, 5) == 0 ? "\n" : " ";
      } else {
        s += rng.between(0, 7) == 0 ? ", " : " ";
      }
    }
  }
  std::size_t n = kMiB;
  while ((static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.resize(n);
  return s;
}

std::vector<std::string> letters_of(const char* utf8) {
  std::vector<std::string> out;
  for (const char* p = utf8; *p != 0;) {
    std::size_t w = (static_cast<unsigned char>(*p) & 0xE0) == 0xC0 ? 2 : 1;
    out.emplace_back(p, w);
    p += w;
  }
  return out;
}

// Russian letter frequencies (percent).
std::string cyrillic_text() {
  return script_text(
      13, letters_of("оеаинтсрвлкмдпуяыьгзбчйхжшюцщэфъё"), letters_of("ОЕАИНТСРВЛКМДПУЯЫЬГЗБЧЙХЖШЮЦЩЭФЪЁ"),
      {10.97, 8.45, 8.01, 7.35, 6.70, 6.26, 5.47, 4.73, 4.54, 4.40, 3.49, 3.21, 2.98, 2.81, 2.62, 2.01, 1.90,
       1.74,  1.70, 1.65, 1.59, 1.44, 1.21, 0.97, 0.94, 0.73, 0.64, 0.48, 0.36, 0.32, 0.26, 0.04, 0.04});
}

// Greek letter frequencies (percent), accented vowels and the final sigma
// among them (so it also occurs inside words).
std::string greek_text() {
  return script_text(14, letters_of("αοιετνσηυρπκμλωδγχθφβξζψάέίόήύώς"),
                     letters_of("ΑΟΙΕΤΝΣΗΥΡΠΚΜΛΩΔΓΧΘΦΒΞΖΨΆΈΊΌΉΎΏΣ"),
                     {12.0, 9.8, 8.0, 8.0, 7.9, 6.5, 5.5, 4.5, 4.0, 4.5, 4.0, 4.0, 3.3, 3.0, 2.0, 1.8,
                      1.8,  1.2, 1.2, 0.8, 0.6, 0.4, 0.4, 0.2, 1.5, 1.3, 1.3, 1.2, 0.9, 0.8, 0.5, 2.5});
}

bool boundary_at(const std::string& s, std::size_t i) {
  return i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
}

// Replaces the first of `letters` that starts at or after `from` and ends by
// `to` (or failing that, the first one from `lo`) with another letter of the
// same length.
void change_letter(std::string& s, std::size_t lo, std::size_t from, std::size_t to,
                   const std::vector<std::string>& letters, Rng& rng) {
  for (std::size_t start : {from, lo}) {
    for (std::size_t i = start; i < to; ++i) {
      for (std::size_t k = 0; k < letters.size(); ++k) {
        const std::string& l = letters[k];
        if (i + l.size() > to || s.compare(i, l.size(), l) != 0) continue;
        std::size_t other = (k + 1 + rng.between(0, letters.size() - 2)) % letters.size();
        while (letters[other].size() != l.size()) other = (other + 1) % letters.size();
        s.replace(i, l.size(), letters[other]);
        return;
      }
    }
  }
  std::fprintf(stderr, "no letter to change in bytes %zu..%zu\n", lo, to);
  std::abort();
}

// A needle of n bytes cut from the haystack at character boundaries, either
// changed in one letter and then removed from the haystack (absent), or
// removed from the haystack and put back once, 1 KiB before its end (found).
void common_bytes_case(const CommonBytes& kind, std::size_t n, bool found) {
  Rng rng(n * 2 + found);
  auto hay = std::make_shared<std::string>(kind.text);
  std::size_t p = rng.between(hay->size() / 4, hay->size() / 2);
  while (!boundary_at(*hay, p) || !boundary_at(*hay, p + n)) ++p;
  auto needle = std::make_shared<std::string>(hay->substr(p, n));
  if (!found) change_letter(*needle, 0, n / 2, n, kind.letters, rng);
  std::size_t end = hay->size();
  if (found) {
    end = hay->size() - n - 1024;
    while (!boundary_at(*hay, end) || !boundary_at(*hay, end + n)) ++end;
    hay->replace(end, n, *needle);
  }
  // Edit every other occurrence starting before `end` where it does not
  // overlap the planted one; an edit may create a new occurrence nearby.
  for (std::size_t from = 0;;) {
    std::size_t limit = std::min(end + n - 1, hay->size());
    const void* hit = memmem(hay->data() + from, limit - from, needle->data(), n);
    if (hit == nullptr) break;
    std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - hay->data());
    if (at >= end) break;
    std::size_t to = std::min(at + n, end);
    change_letter(*hay, at, at + (to - at) / 2, to, kind.letters, rng);
    from = at > n ? at - n : 0;
  }
  substring_search(
      std::string("substring_") + kind.name + "_" + std::to_string(n) + (found ? "_found" : "_absent"), hay,
      needle);
}

void common_bytes_cases() {
  const CommonBytes kinds[] = {
      {"dna", dna_random(), kBases},
      {"dnarep", dna_with_repeats(), kBases},
      {"cyrillic", cyrillic_text(), letters_of("оеаинтсрвлкмдпуяыьгзбчйхжшюцщэфъё")},
      {"greek", greek_text(), letters_of("αοιετνσηυρπκμλωδγχθφβξζψάέίόήύώς")},
  };
  for (const CommonBytes& kind : kinds)
    for (std::size_t n : {8, 16, 32, 64, 128, 300})
      for (bool found : {true, false}) common_bytes_case(kind, n, found);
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
  common_bytes_cases();
}

}  // namespace vesk_bench
