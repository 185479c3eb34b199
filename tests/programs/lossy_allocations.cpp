// Counts the allocations of text conversions through replaced allocation
// entry points: one line per conversion with the sizes allocated, the number
// of reallocations and the sizes released while it ran.
#include <stdio.h>
#include <string.h>

#include "alloc/src/alloc/alloc.h"
#include "alloc/src/borrow/cow.h"
#include "alloc/src/string/string.h"
#include "vesk/rt.h"

namespace {

using vesk::u8;
using vesk::usize;

// Sizes past the eighth are dropped without a mark, so a list of eight entries may be incomplete;
// the reallocation count has no such limit.
constexpr int kMax = 8;

struct Counts {
  int allocs;
  usize alloc_sizes[kMax];
  int reallocs;
  int frees;
  usize free_sizes[kMax];
};

constinit bool recording = false;
constinit Counts counts{};

}  // namespace

namespace __veskc {
u8* __vesk_alloc(usize size, usize align) {
  if (recording && counts.allocs < kMax) counts.alloc_sizes[counts.allocs++] = size;
  return __rdl_alloc(size, align);
}
void __vesk_dealloc(u8* ptr, usize size, usize align) {
  if (recording && counts.frees < kMax) counts.free_sizes[counts.frees++] = size;
  __rdl_dealloc(ptr, size, align);
}
// A growing buffer shows up only as a count here: neither its old nor its new size enters the two
// lists.
u8* __vesk_realloc(u8* ptr, usize old_size, usize align, usize new_size) {
  if (recording) ++counts.reallocs;
  return __rdl_realloc(ptr, old_size, align, new_size);
}
}  // namespace __veskc

namespace {

using vesk::alloc::string::String;
using vesk::alloc::vec::Vec;

Vec<u8> vec_of(const char* bytes, usize len) {
  Vec<u8> v = Vec<u8>::with_capacity(len);
  v.extend_from_slice(reinterpret_cast<const u8*>(bytes), len);
  return v;
}

void print_sizes(const char* label, const usize* sizes, int n) {
  printf(" %s=[", label);
  for (int i = 0; i < n; ++i) printf(i == 0 ? "%u" : ",%u", static_cast<unsigned>(sizes[i]));
  printf("]");
}

// Runs `f` with counting on and prints what it allocated before its result is
// dropped.
template <class F>
void measure(const char* name, F f) {
  counts = Counts{};
  recording = true;
  // The result lives until the function ends, after recording is off, so releasing its own buffer
  // is missing from the frees; those listed happened inside f.
  auto result = f();
  recording = false;
  Counts seen = counts;
  printf("%s:", name);
  print_sizes("allocs", seen.alloc_sizes, seen.allocs);
  printf(" reallocs=%d", seen.reallocs);
  print_sizes("frees", seen.free_sizes, seen.frees);
  printf("\n");
}

template <usize N>
vesk::alloc::borrow::CowStr lossy(const char (&bytes)[N]) {
  // N counts the literal's terminating zero, so an empty literal has N = 1 and passes length 0.
  return String::from_utf8_lossy(reinterpret_cast<const u8*>(bytes), N - 1);
}

}  // namespace

int main(int argc, char** argv) {
  return vesk::rt::start(
      [] {
        measure("lossy empty", [] { return lossy(""); });
        measure("lossy ascii", [] {
          return lossy("a text of plain ASCII, long enough for several blocks of the vector path");
        });
        measure("lossy multibyte", [] { return lossy("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"); });
        measure("lossy truncated", [] { return lossy("0123456789\xF0\x9F\x98"); });
        measure("lossy two pieces", [] { return lossy("\xF0\x9F\x98\x41\xF0\x9F\x98\x42"); });
        // The literal is split because \xFFb would be read as one hex escape. Three bytes go in; a
        // three-byte U+FFFD for the bad one makes five, more than the input's length.
        measure("lossy growing", [] {
          return lossy(
              "a\xFF"
              "b");
        });
        {
          Vec<u8> valid = vec_of("valid \xC3\xA9", 8);
          measure("lossy owned valid",
                  [&] { return String::from_utf8_lossy_owned(static_cast<Vec<u8>&&>(valid)); });
          Vec<u8> invalid = vec_of(
              "\xF0\x9F\x98\x41"
              "bc",
              6);
          measure("lossy owned invalid",
                  [&] { return String::from_utf8_lossy_owned(static_cast<Vec<u8>&&>(invalid)); });
        }
        {
          // Eleven bytes: 4 letters, a cut-off sequence of 3, the letter A, and another 3 cut off
          // by the end. The failed check runs outside measure, so only the conversion from the
          // error is counted.
          auto r = String::from_utf8(vec_of("abcd\xF0\x9F\x98\x41\xF0\x9F\x98", 11));
          if (r.is_ok()) return 1;
          measure("into lossy", [&] {
            return static_cast<vesk::alloc::string::FromUtf8Error&&>(r.error()).into_utf8_lossy();
          });
        }
        // D83D DE00 is the surrogate pair for U+1F600, so good holds two characters, five bytes in
        // UTF-8; in bad the high surrogate is followed by a plain letter.
        static const vesk::u16 good[] = {0x0041, 0xD83D, 0xDE00};
        static const vesk::u16 bad[] = {0x0041, 0xD83D, 0x0041};
        measure("utf16 valid", [] { return String::from_utf16(good, 3); });
        measure("utf16 lone surrogate", [] { return String::from_utf16(bad, 3); });
        return 0;
      },
      argc, argv);
}
