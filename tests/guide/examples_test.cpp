// Each example of the guide runs through the runtime's entry point, prints
// exactly its committed output (docs/examples/NAME.out) and exits with 0.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program.h"

namespace vesk_test {
namespace {

std::vector<std::string> example_names() {
  std::vector<std::string> names;
  std::stringstream list(VESK_GUIDE_EXAMPLES);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GuideExample : public testing::TestWithParam<std::string> {};

TEST_P(GuideExample, PrintsItsCommittedOutput) {
  const std::string& name = GetParam();
  std::string expected_path = std::string(VESK_GUIDE_DOCS) + "/examples/" + name + ".out";
  std::ifstream probe(expected_path);
  ASSERT_TRUE(probe.good()) << "no expected output " << expected_path;
  // Started as from a shell, with only the standard descriptors open, so
  // that the descriptors an example makes get the numbers shown.
  ProgramResult r =
      run_program({.path = std::string(VESK_GUIDE_BUILT) + "/" + name, .only_standard_fds = true});
  ASSERT_TRUE(r.exited) << r.describe();
  EXPECT_EQ(r.exit_code, 0) << r.describe();
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, read_file(expected_path));
}

INSTANTIATE_TEST_SUITE_P(Guide, GuideExample, testing::ValuesIn(example_names()),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace
}  // namespace vesk_test
