// C++'s own strings and characters as format arguments and as Str.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/text.h"
#include "vesk/fmt.h"

namespace {

using vesk::Str;
using vesk_test::formatted;

// Three bytes but a single character, so the padded cases count it once: "ab" + REPL + "cd" is
// five characters and {:7} adds two spaces.
const std::string REPL = "\xEF\xBF\xBD";  // U+FFFD

// One row of a table. Both strings are computed while the table is built, so every formatting call
// of a test has run before its first comparison; what only labels a failure.
struct Case {
  const char* what;
  std::string got;
  std::string want;
};

// Display honours width, precision, fill and alignment for every C++ string
// type alike, and replaces each invalid UTF-8 piece by one U+FFFD, which
// counts as one character.
TEST(CxxStringDisplay, PaddedAsText) {
  std::string abc = "abc";
  std::string_view abc_view = abc;
  const char* abc_c = "abc";
  // A writable array is needed here, because a string literal does not convert to char* and the
  // char* overload would otherwise go untested.
  char abc_buf[] = "abc";
  char* abc_mut = abc_buf;
  // Six bytes but five characters: {:6} adds one space, and {:.2} keeps three bytes because the
  // second character takes two.
  std::string accented = "h\xC3\xA9llo";
  // The literal is split after \xFF because a hex escape takes in every hex digit that follows;
  // unsplit, the c and d would become part of the escape.
  std::string invalid =
      "ab\xFF"
      "cd";
  // Precision cuts first, then width pads what is left: {:>6.2} reduces "abc" to "ab" and puts
  // four spaces before it. Centring gives the odd space to the right: {:^9.4} keeps four
  // characters of the invalid string, leaving five to fill, two before and three after.
  const Case cases[] = {
      {"string {}", formatted<"{}">(abc), "abc"},
      {"string {:5}", formatted<"{:5}">(abc), "abc  "},
      {"string {:>5}", formatted<"{:>5}">(abc), "  abc"},
      {"string {:*^7}", formatted<"{:*^7}">(abc), "**abc**"},
      {"string {:^6}", formatted<"{:^6}">(abc), " abc  "},
      {"string {:.2}", formatted<"{:.2}">(abc), "ab"},
      {"string {:>6.2}", formatted<"{:>6.2}">(abc), "    ab"},
      {"string {:.0}", formatted<"{:.0}">(abc), ""},
      {"string {:.10}", formatted<"{:.10}">(abc), "abc"},
      {"view {:>5}", formatted<"{:>5}">(abc_view), "  abc"},
      {"view {:.1}", formatted<"{:.1}">(abc_view), "a"},
      {"const char* {:<5}|", formatted<"{:<5}|">(abc_c), "abc  |"},
      {"const char* {:.2}", formatted<"{:.2}">(abc_c), "ab"},
      {"char* {:-^5}", formatted<"{:-^5}">(abc_mut), "-abc-"},
      {"width counts characters", formatted<"{:6}|">(accented), "h\xC3\xA9llo |"},
      {"precision counts characters", formatted<"{:.2}">(accented), "h\xC3\xA9"},
      {"invalid {}", formatted<"{}">(invalid), "ab" + REPL + "cd"},
      {"invalid {:7}", formatted<"{:7}|">(invalid), "ab" + REPL + "cd  |"},
      {"invalid {:>7}", formatted<"{:>7}">(invalid), "  ab" + REPL + "cd"},
      {"invalid {:.3}", formatted<"{:.3}">(invalid), "ab" + REPL},
      {"invalid {:.2}", formatted<"{:.2}">(invalid), "ab"},
      {"invalid {:^9.4}", formatted<"{:^9.4}">(invalid), "  ab" + REPL + "c   "},
      {"invalid const char*", formatted<"[{:>6}]">(static_cast<const char*>("\xC3(x")),
       "[   " + REPL + "(x]"},
      // A sequence cut off by the end is one piece; lone bytes are one each.
      {"cut off at the end", formatted<"{}">(std::string("ab\xE2\x82")), "ab" + REPL},
      {"two lone bytes", formatted<"{}">(std::string("\xFF\xFE")), REPL + REPL},
      {"a surrogate's encoding", formatted<"{}">(std::string("\xED\xA0\x80")), REPL + REPL + REPL},
      {"embedded NUL", formatted<"{}">(std::string("a\0b", 3)), std::string("a\0b", 3)},
      {"empty {:3}", formatted<"[{:3}]">(std::string()), "[   ]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(CxxStringDebug, QuotedAndEscaped) {
  // Unlike Display, Debug loses no information about invalid input: each bad byte appears as its
  // own \x escape instead of U+FFFD. Valid non-ASCII text stays as it is, and a single quote needs
  // no escape between double quotes.
  const Case cases[] = {
      {"string", formatted<"{:?}">(std::string("tab\t\"q\"")), "\"tab\\t\\\"q\\\"\""},
      {"view", formatted<"{:?}">(std::string_view("it's")), "\"it's\""},
      {"const char*", formatted<"{:?}">(static_cast<const char*>("a\nb")), "\"a\\nb\""},
      {"invalid bytes", formatted<"{:?}">(std::string("a\xFF\xC3")), "\"a\\xFF\\xC3\""},
      {"non-ASCII kept", formatted<"{:?}">(std::string("\xC3\xA9")), "\"\xC3\xA9\""},
      {"embedded NUL", formatted<"{:?}">(std::string("a\0b", 3)), "\"a\\0b\""},
      {"invalid const char*", formatted<"{:?}">(static_cast<const char*>("\xFE")), "\"\\xFE\""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// A null pointer is formatted as the text (null) and obeys the options like other text: six
// characters in a width of eight get two spaces, and precision 3 leaves "(nu". Debug writes it
// without quotes, which tells it apart from a real string with that content.
TEST(CxxStringFormat, NullCString) {
  const char* null = nullptr;
  char* null_mut = nullptr;
  EXPECT_EQ(formatted<"{}">(null), "(null)");
  EXPECT_EQ(formatted<"[{:>8}]">(null), "[  (null)]");
  EXPECT_EQ(formatted<"{:.3}">(null), "(nu");
  EXPECT_EQ(formatted<"{:?}">(null), "(null)");
  EXPECT_EQ(formatted<"{} {:?}">(null_mut, null_mut), "(null) (null)");
}

TEST(CxxStringFormat, PointerFormStaysTheAddress) {
  const char* text = "abc";
  // The address differs from run to run, so the expected text comes from formatting the same
  // pointer as void*, not from a literal.
  EXPECT_EQ(formatted<"{:p}">(text), formatted<"{:p}">(static_cast<const void*>(text)));
}

// char is a byte: ASCII is the character, anything above is no character on
// its own.
TEST(CxxCharFormat, AsciiAndHighBytes) {
  // Display turns a high byte into U+FFFD, while Debug keeps its value as two hex digits, also
  // where char is signed and the value is negative. Debug escapes only the quote that delimits it:
  // the single quote gets a backslash, the double quote does not.
  const Case cases[] = {
      {"{}", formatted<"{}">('a'), "a"},
      {"{:3}", formatted<"{:3}|">('a'), "a  |"},
      {"{:>3}", formatted<"{:>3}">('a'), "  a"},
      {"{:*^5}", formatted<"{:*^5}">('a'), "**a**"},
      {"high byte {}", formatted<"{}">('\xE9'), REPL},
      {"high byte {:>2}", formatted<"{:>2}">('\xE9'), " " + REPL},
      {"{:?}", formatted<"{:?}">('a'), "'a'"},
      {"quote {:?}", formatted<"{:?}">('\''), "'\\''"},
      {"double quote {:?}", formatted<"{:?}">('"'), "'\"'"},
      {"newline {:?}", formatted<"{:?}">('\n'), "'\\n'"},
      {"NUL {:?}", formatted<"{:?}">('\0'), "'\\0'"},
      {"high byte {:?}", formatted<"{:?}">('\xE9'), "'\\xE9'"},
      {"0x80 {:?}", formatted<"{:?}">('\x80'), "'\\x80'"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // A char is not a count: it cannot be a width (a compile error), and
  // signed/unsigned char stay numbers.
  EXPECT_EQ(formatted<"{} {}">(static_cast<signed char>('a'), static_cast<unsigned char>('a')), "97 97");
}

TEST(StrFromCxx, BorrowsWithoutCopying) {
  std::string s = "h\xC3\xA9llo";
  // Equal data pointers show that the Str refers to the string's own buffer, so s has to stay
  // alive and unchanged while these values are used.
  Str from_string = s;
  EXPECT_EQ(from_string.data(), s.data());
  EXPECT_EQ(from_string.len(), 6u);
  // These two bytes are the accented letter in the middle of s, with no NUL after them, so the
  // length can only come from the view.
  std::string_view v(s.data() + 1, 2);
  Str from_view = v;
  EXPECT_EQ(from_view.data(), s.data() + 1);
  EXPECT_EQ(from_view.len(), 2u);
  const char* c = s.c_str();
  Str from_c = c;
  EXPECT_EQ(from_c.data(), c);
  EXPECT_EQ(from_c.len(), 6u);
  char buf[] = "xyz";
  // The cast passes a pointer instead of the four-element array, so the length is found by looking
  // for the NUL and comes out as 3.
  Str from_mut = static_cast<char*>(buf);
  EXPECT_EQ(from_mut.len(), 3u);
  const char* null = nullptr;
  // A null pointer is accepted and gives an empty Str.
  EXPECT_TRUE(Str(null).is_empty());
}

TEST(StrFromCxx, LiteralsKeepTheirLength) {
  // A literal takes its array's length, embedded NUL included; a pointer to
  // the same bytes stops at the NUL.
  constexpr Str literal = "a\0b";
  // The array has four elements, and the terminator is not counted. Both length checks run at
  // compile time, so a constructor that stopped being constexpr would break the build.
  static_assert(literal.len() == 3);
  constexpr const char* pointer = "a\0b";
  constexpr Str c_string = pointer;
  static_assert(c_string.len() == 1);
  // The expected string needs its explicit length, since building it from the bare literal would
  // stop at the embedded NUL.
  EXPECT_EQ(vesk_test::to_std(literal), std::string("a\0b", 3));
}

}  // namespace
