// Every code point's properties and single-character case mappings, through
// the library's lookups, against the generator's plain listing of the same
// data (ucd_reference): any fault in a table encoding or a lookup's walk shows
// as a code point where they disagree.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/src/char/case_mapping.h"
#include "core/src/char/properties.h"
#include "core/src/unicode/conversions.h"
#include "core/src/unicode/printable.h"
#include "core/src/unicode/unicode_data.h"
#include "core/src/unicode/white_space.h"
#include "unit/unicode/ucd_reference.h"

namespace vesk_test {
namespace {

namespace ud = vesk::core::unicode::unicode_data;
namespace ref = ucd_reference;
using ud::conversions::CaseMapping;

// Exclusive upper bound of the sweeps, one past U+10FFFF. The loops count straight up to it, so
// surrogate values D800 to DFFF are passed to the lookups as well.
constexpr uint32_t END = 0x110000;

// Collects disagreements per check and reports the first few of each.
class Mismatches {
 public:
  // Keeps only the pointer, so the text must outlive the object; the callers here pass string
  // literals.
  explicit Mismatches(const char* what) : what_(what) {}
  void note(uint32_t c, bool expected) {
    // The count rises on every call, before the comparison, so count() stays the full total
    // although just five are printed. ADD_FAILURE is not fatal, which lets the sweep run on.
    if (++count_ <= 5) ADD_FAILURE() << what_ << " of U+" << hex(c) << ": expected " << expected;
  }
  void note(uint32_t c, const CaseMapping& expected, const CaseMapping& got) {
    if (++count_ <= 5)
      ADD_FAILURE() << what_ << " of U+" << hex(c) << ": expected " << text(expected) << ", got "
                    << text(got);
  }
  int count() const { return count_; }

 private:
  static std::string hex(uint32_t c) {
    char buf[16];
    // Pads to at least four digits: 0x41 gives "0041" and 0x1F600 gives "1F600". Eight digits and
    // the terminator would still fit in the buffer.
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
    return buf;
  }
  static std::string text(const CaseMapping& m) {
    std::string s;
    // Unused slots are printed too, so a mapping to U+0041 alone reads "0041 0000 0000 ".
    for (char32_t c : m.chars) s += hex(static_cast<uint32_t>(c)) + " ";
    return s;
  }
  const char* what_;
  int count_ = 0;
};

// The property bits of every code point, expanded from the runs.
std::vector<uint16_t> expected_bits() {
  std::vector<uint16_t> bits(END);
  const size_t n = sizeof ref::PROPERTY_RUNS / sizeof ref::PROPERTY_RUNS[0];
  for (size_t i = 0; i < n; ++i) {
    // A run packs its first code point above bit 11 and its property bits into the low 11. For
    // example, 0x20805 starts at 0x41 and carries bits 0x005.
    uint32_t first = ref::PROPERTY_RUNS[i] >> 11;
    // A run stores no end: it stops where the next one starts, and the last reaches to END. Writes
    // stay inside the vector as long as every start is below END, which the next test checks.
    uint32_t last = i + 1 < n ? ref::PROPERTY_RUNS[i + 1] >> 11 : END;
    for (uint32_t c = first; c < last; ++c) bits[c] = static_cast<uint16_t>(ref::PROPERTY_RUNS[i] & 0x7FF);
  }
  return bits;
}

TEST(UnicodeTables, ReferenceCoversEveryCodePointOnce) {
  const size_t n = sizeof ref::PROPERTY_RUNS / sizeof ref::PROPERTY_RUNS[0];
  // Fatal, so a nearly empty listing stops here, and the n - 1 index below cannot wrap around.
  ASSERT_GT(n, 1000u);
  EXPECT_EQ(ref::PROPERTY_RUNS[0] >> 11, 0u);
  // Strictly rising starts mean no run is empty or overlaps another. With the first at 0 and the
  // last below END, each code point falls in exactly one run.
  for (size_t i = 1; i < n; ++i) ASSERT_LT(ref::PROPERTY_RUNS[i - 1] >> 11, ref::PROPERTY_RUNS[i] >> 11);
  EXPECT_LT(ref::PROPERTY_RUNS[n - 1] >> 11, END);
}

TEST(UnicodeTables, EveryPropertyOfEveryCodePoint) {
  const std::vector<uint16_t> bits = expected_bits();
  struct Check {
    const char* name;
    uint32_t bit;
    bool (*query)(char32_t);
    bool tables_only;  // a table lookup: ASCII is left to the caller and reads as false
  };
  const Check checks[] = {
      {"is_lowercase", ref::LOWERCASE, vesk::core::char_::is_lowercase, false},
      {"is_uppercase", ref::UPPERCASE, vesk::core::char_::is_uppercase, false},
      {"is_alphabetic", ref::ALPHABETIC, vesk::core::char_::is_alphabetic, false},
      {"is_case_ignorable", ref::CASE_IGNORABLE, vesk::core::char_::is_case_ignorable, false},
      {"is_grapheme_extended", ref::GRAPHEME_EXTEND, vesk::core::char_::is_grapheme_extended, false},
      {"is_numeric", ref::N, vesk::core::char_::is_numeric, false},
      {"is_whitespace", ref::WHITE_SPACE, vesk::core::char_::is_whitespace, false},
      {"is_printable", ref::PRINTABLE, vesk::core::unicode::printable::is_printable, false},
      {"lowercase::lookup", ref::LOWERCASE, ud::lowercase::lookup, true},
      {"uppercase::lookup", ref::UPPERCASE, ud::uppercase::lookup, true},
      {"alphabetic::lookup_slow", ref::ALPHABETIC, ud::alphabetic::lookup_slow, true},
      {"case_ignorable::lookup_slow", ref::CASE_IGNORABLE, ud::case_ignorable::lookup_slow, true},
      {"grapheme_extend::lookup_slow", ref::GRAPHEME_EXTEND, ud::grapheme_extend::lookup_slow, true},
      {"n::lookup_slow", ref::N, ud::n::lookup_slow, true},
      {"lt::lookup_slow", ref::LT, ud::lt::lookup_slow, true},
  };
  for (const Check& check : checks) {
    Mismatches bad(check.name);
    for (uint32_t c = 0; c < END; ++c) {
      // For U+0061 with the lowercase bit set, is_lowercase is expected to return true but
      // lowercase::lookup false, since 0x61 is below 0x80.
      bool expected = (bits[c] & check.bit) != 0 && !(check.tables_only && c < 0x80);
      if (check.query(static_cast<char32_t>(c)) != expected) bad.note(c, expected);
    }
    EXPECT_EQ(bad.count(), 0) << check.name;
  }

  // Cased is derived from three tables; check it against the reference too.
  Mismatches bad("is_cased");
  for (uint32_t c = 0; c < END; ++c) {
    // One of the three bits is enough, so the mask is tested as a whole against zero.
    bool expected = (bits[c] & (ref::LOWERCASE | ref::UPPERCASE | ref::LT)) != 0;
    if (vesk::core::char_::is_cased(static_cast<char32_t>(c)) != expected) bad.note(c, expected);
  }
  EXPECT_EQ(bad.count(), 0);
}

// Taking the array by reference keeps its length in the type, so an array of another size does not
// compile.
CaseMapping mapping_of(const uint32_t (&slots)[3]) {
  return CaseMapping{
      {static_cast<char32_t>(slots[0]), static_cast<char32_t>(slots[1]), static_cast<char32_t>(slots[2])}};
}

// What the iterator yields, front to back, as three slots.
CaseMapping drain(vesk::core::char_::CaseMappingIter it) {
  // Starts zeroed so that a short result has the same zero padding as the reference slots and can
  // be compared whole.
  CaseMapping out{{0, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    auto c = it.next();
    if (c.is_none()) break;
    out.chars[i] = c.value();
  }
  return out;
}

TEST(UnicodeTables, EveryCaseMappingOfEveryCodePoint) {
  const size_t n = sizeof ref::MAPPINGS / sizeof ref::MAPPINGS[0];
  ASSERT_GT(n, 2000u);
  struct Direction {
    const char* name;
    CaseMapping (*convert)(char32_t);
    vesk::core::char_::CaseMappingIter (*iter)(char32_t);
    // Pointer to member that picks which of an entry's three arrays this direction is checked
    // against.
    const uint32_t (ref::Mapping::*slots)[3];
  };
  const Direction directions[] = {
      {"to_lower", ud::conversions::to_lower, vesk::core::char_::to_lowercase, &ref::Mapping::lower},
      {"to_upper", ud::conversions::to_upper, vesk::core::char_::to_uppercase, &ref::Mapping::upper},
      {"to_title", ud::conversions::to_title, vesk::core::char_::to_titlecase, &ref::Mapping::title},
  };
  for (const Direction& d : directions) {
    Mismatches bad(d.name);
    // Counted apart from the direct conversion, so failures in one do not use up the five reports
    // of the other.
    Mismatches bad_iter(d.name);
    size_t next = 0;
    for (uint32_t c = 0; c < END; ++c) {
      CaseMapping expected{{static_cast<char32_t>(c), 0, 0}};
      // Walks the sorted listing in step with c, moving on only at a match. A code point with no
      // entry keeps the default set above, which maps it to itself.
      if (next < n && ref::MAPPINGS[next].code_point == c)
        expected = mapping_of(ref::MAPPINGS[next++].*d.slots);
      CaseMapping got = d.convert(static_cast<char32_t>(c));
      if (!(got == expected)) bad.note(c, expected, got);
      CaseMapping iterated = drain(d.iter(static_cast<char32_t>(c)));
      if (!(iterated == expected)) bad_iter.note(c, expected, iterated);
    }
    // An entry that is out of order or repeated is never matched, because c has already passed it,
    // and the cursor sticks there. With entries 0x41, 0x61, 0x50, next would stop at 2 instead of
    // 3.
    EXPECT_EQ(next, n) << d.name << ": the reference is not sorted";
    EXPECT_EQ(bad.count(), 0) << d.name;
    EXPECT_EQ(bad_iter.count(), 0) << d.name << " through the iterator";
  }
}

}  // namespace
}  // namespace vesk_test
