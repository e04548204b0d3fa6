/*
 * Checks the level script parser. Each line gives a time, a kind, then x and y. Blank lines and
 * lines opening with '#' give no input, and a malformed line fails the parse with an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LevelHarness.h"

namespace plimova {
namespace {

using testing::ScriptInput;

TEST(LevelScript, ReadsOneInputALineAndLeavesOutBlanksAndComments) {
  std::vector<ScriptInput> inputs;
  std::string error;
  // The "\r\n" ending must read as a line break, not as part of the last number.
  ASSERT_TRUE(
      testing::parseScript("# a comment\n\n0 down 10 20\r\n40 move -5 7\n40 up 3 4\n"
                           "900 right 0 0\n",
                           inputs, &error))
      << error;
  ASSERT_EQ(inputs.size(), 4u);
  EXPECT_EQ(inputs[0].kind, ScriptInput::kDown);
  EXPECT_EQ(inputs[0].x, 10);
  EXPECT_EQ(inputs[0].y, 20);
  EXPECT_EQ(inputs[1].kind, ScriptInput::kMove);
  EXPECT_EQ(inputs[1].x, -5);
  EXPECT_EQ(inputs[2].kind, ScriptInput::kUp);
  EXPECT_EQ(inputs[2].time, 40u);
  EXPECT_EQ(inputs[3].kind, ScriptInput::kRight);
  EXPECT_EQ(inputs[3].time, 900u);
}

TEST(LevelScript, RefusesALineThatIsNoInput) {
  // Covers an unknown kind, too few or too many fields, negative, non-numeric or falling times,
  // and out-of-range numbers.
  const char* const bad[] = {"10 jump 1 2",       "10 down 1",         "10 down 1 2 3",
                             "-1 down 1 2",       "x down 1 2",        "20 up 1 2\n10 up 1 2",
                             "10 down 1 9999999", "99999999999 up 0 0"};
  for (const char* text : bad) {
    std::vector<ScriptInput> inputs;
    std::string error;
    EXPECT_FALSE(testing::parseScript(text, inputs, &error)) << text;
    // rfind from position 0 can match only at the start, so this checks that the error begins with
    // "script line ".
    EXPECT_EQ(error.rfind("script line ", 0), 0u) << text;
  }
}

}  // namespace
}  // namespace plimova
