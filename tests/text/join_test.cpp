#include "text/join.h"

#include <gtest/gtest.h>

namespace pickwise {
namespace {

TEST(Join, SeparatorBetweenEachTwoPartsOnly) {
  struct Case {
    std::vector<std::string> parts;
    const char* separator;
    const char* joined;
  };
  const Case cases[] = {
      {{}, ", ", ""},
      {{"B3"}, ", ", "B3"},
      {{"B3", "ULame", "SSabre"}, ", ", "B3, ULame, SSabre"},
      {{"coffre", "sac"}, " + ", "coffre + sac"},
      {{"", "U1", ""}, ", ", ", U1, "},  // a hand-written empty code keeps its place
      {{"a", "b"}, "", "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(join(c.parts, c.separator), c.joined) << c.joined;
}

}  // namespace
}  // namespace pickwise
