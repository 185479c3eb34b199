// The guide's table of format-string examples: every row of the table between
// the markers of docs/guide.md is a case below, formatted by the encoder and
// the engine, in the same order, with the same format string, argument text
// and output.
#include <gtest/gtest.h>

#include <vesk/vesk.h>

#include <fstream>
#include <string>
#include <vector>

namespace vesk_test {
namespace {

using vx::arg;

struct Row {
  std::string spec;
  std::string args;
  std::string out;

  std::string markdown() const { return "`" + spec + "` | `" + args + "` | `" + out + "`"; }
};

std::string text_of(const vx::String& s) { return std::string(s.as_str().data(), s.len()); }

// The arguments as written, and what the format string makes of them.
#define VESK_GUIDE_ROW(spec, ...) \
  Row { spec, #__VA_ARGS__, text_of(vx::format<spec>(__VA_ARGS__)) }

std::vector<Row> rows() {
  return {
      VESK_GUIDE_ROW("{} and {}", 1, 2),
      VESK_GUIDE_ROW("{1} {0} {}", "a", "b"),
      VESK_GUIDE_ROW("{x}+{x}", arg<"x">(4)),
      VESK_GUIDE_ROW("{{{}}}", 7),
      VESK_GUIDE_ROW("[{:6}]", "ab"),
      VESK_GUIDE_ROW("[{:6}]", 42),
      VESK_GUIDE_ROW("[{:<6}]", 42),
      VESK_GUIDE_ROW("[{:^6}]", "ab"),
      VESK_GUIDE_ROW("[{:>6}]", "ab"),
      VESK_GUIDE_ROW("[{:*^7}]", "ab"),
      VESK_GUIDE_ROW("[{:é>4}]", 1),
      VESK_GUIDE_ROW("[{:4}]", "é"),
      VESK_GUIDE_ROW("{:+}", 5),
      VESK_GUIDE_ROW("{:-}", 5),
      VESK_GUIDE_ROW("{:05}", -42),
      VESK_GUIDE_ROW("{:<05}", 7),
      VESK_GUIDE_ROW("{:#x}", 255),
      VESK_GUIDE_ROW("{:#06x}", 255),
      VESK_GUIDE_ROW("[{:1$}]", "ab", 5),
      VESK_GUIDE_ROW("[{:w$}]", "ab", arg<"w">(5)),
      VESK_GUIDE_ROW("[{:.2}]", "héllo"),
      VESK_GUIDE_ROW("[{:>6.2}]", "abcdef"),
      VESK_GUIDE_ROW("[{:.1$}]", "abc", 2),
      VESK_GUIDE_ROW("[{:.p$}]", "abc", arg<"p">(1)),
      VESK_GUIDE_ROW("[{:.*}]", 2, "abc"),
      VESK_GUIDE_ROW("{}", true),
      VESK_GUIDE_ROW("{} {}", U'é', 'c'),
      VESK_GUIDE_ROW("{:?}", "a\tb"),
      VESK_GUIDE_ROW("{:?}", U'\''),
      VESK_GUIDE_ROW("{:x} {:X}", 255, 255),
      VESK_GUIDE_ROW("{:o} {:#o}", 8, 8),
      VESK_GUIDE_ROW("{:b} {:#b}", 5, 5),
      VESK_GUIDE_ROW("{:x?} {:X?}", 255, 255),
      VESK_GUIDE_ROW("{:e} {:E}", 1500, 1500),
      VESK_GUIDE_ROW("{:.2e}", 1234),
      VESK_GUIDE_ROW("{:p} {:#p}", static_cast<int*>(nullptr), static_cast<int*>(nullptr)),
  };
}

// The cells of the rows between the table's markers, after the
// description and without the header and separator lines.
std::vector<std::string> guide_rows() {
  std::ifstream in(std::string(VESK_GUIDE_DOCS) + "/guide.md");
  std::vector<std::string> found;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("<!-- format table", 0) == 0) {
      inside = true;
    } else if (line.rfind("<!-- end of format table", 0) == 0) {
      inside = false;
    } else if (inside && line.rfind("| ", 0) == 0 && line.find('`') != std::string::npos) {
      // | description | `spec` | `args` | `out` |
      std::string::size_type first = line.find(" | `");
      std::string::size_type last = line.rfind(" |");
      if (first != std::string::npos && last > first)
        found.push_back(line.substr(first + 3, last - first - 3));
    }
  }
  return found;
}

TEST(GuideFormatTable, EveryRowIsWhatTheLibraryPrints) {
  std::vector<Row> expected = rows();
  std::vector<std::string> table = guide_rows();
  ASSERT_FALSE(table.empty()) << "no format table in the guide";
  for (size_t i = 0; i < expected.size() || i < table.size(); ++i) {
    std::string want = i < expected.size() ? expected[i].markdown() : "(no such row)";
    std::string have = i < table.size() ? table[i] : "(no such row)";
    EXPECT_EQ(have, want) << "row " << i + 1;
  }
}

}  // namespace
}  // namespace vesk_test
