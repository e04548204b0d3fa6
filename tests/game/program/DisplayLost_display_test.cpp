// The X server ending under the real game: the game writes one line naming the lost display to
// its log and leaves at once with status 1, at the menu as in a level (where the sound library
// used to abort on the way out through the exit handlers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGame.h"
#include "tests/support/RealGameAtLevelTest.h"

namespace plimova {
namespace {

using yvo::testing::EndToEndScript;
using yvo::testing::RealGame;

// Far beyond the seconds the game takes on a busy machine: what matters is that it leaves.
constexpr uint32_t kExitBoundMs = RealGame::kStartMs;

class DisplayLostTest : public yvo::testing::RealGameAtLevelTest {
 protected:
  // Ends the screen under the running game and checks how it left.
  void endScreenAndCheck() {
    const std::string line =
        "ERR: Lost the connection to the display :" + std::to_string(game_->displayNumber()) +
        "; the game ends";
    game_->endScreen();
    const uint64_t start = RealGame::nowMs();
    const int32_t status = game_->waitForExit(pid_, kExitBoundMs);
    const uint64_t took = RealGame::nowMs() - start;
    EXPECT_EQ(status, 1) << "-1: still running, -2: ended by a signal";
    EXPECT_LT(took, kExitBoundMs);
    std::printf("left %llu ms after the display\n", static_cast<unsigned long long>(took));
    const std::vector<std::string> lines = game_->logLines();
    int32_t found = 0;
    for (const std::string& logged : lines) found += logged == line ? 1 : 0;
    EXPECT_EQ(found, 1) << line;
    pid_ = -1;
  }
};

TEST_F(DisplayLostTest, AtTheMenuTheGameLogsTheDisplayAndLeavesWithStatusOne) {
  game_ = std::make_unique<RealGame>(1024, 768);
  ASSERT_TRUE(game_->hasScreen());
  game_->linkContent(true, true);
  pid_ = game_->launch();
  ASSERT_TRUE(game_->focusGame(RealGame::kStartMs));
  ASSERT_TRUE(game_->waitForLog("INF: Using renderer: ", RealGame::kStartMs));
  endScreenAndCheck();
}

TEST_F(DisplayLostTest, InALevelTheGameLogsTheDisplayAndLeavesWithStatusOne) {
  EndToEndScript script;
  std::string error;
  ASSERT_TRUE(
      script.load(std::string(YVO_TEST_DATA_DIR) + "/e2e/display_lost.e2e", *layout_, error))
      << error;
  launch("<int Name=\"LevelIndex\" Value=\"2\"/><bool Name=\"ShowTutorialOn\" Value=\"false\"/>",
         "display_lost");
  ASSERT_TRUE(script.run(*game_, shots_, error)) << error;
  endScreenAndCheck();
}

}  // namespace
}  // namespace plimova
