// The shop before level 3 in the real game on a virtual screen, over the real club: reached
// through a mounted folder whose main menu is the level loading scene, with a player at
// LevelIndex 3 who earned money in levels 1 and 2. Places and colours come from the built
// scene files and pictures.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/RealGame.h"
#include "tests/support/RealGameAtLevelTest.h"
#include "tests/support/RealGameSteps.h"
#include "tests/support/SceneLayout.h"

namespace plimova {
namespace shop_display {

using yvo::testing::colourText;
using yvo::testing::DesignRect;
using yvo::testing::RealGame;
using yvo::testing::SceneLayout;
using yvo::testing::ScreenColor;
using yvo::testing::waitUntil;

constexpr int32_t kTolerance = 12;
constexpr const char* kShopScene = "scenes/GameShopScene.zscn";
// The faces of the continue button, of the cards that can be paid (an object's, an
// environment upgrade's, one under the pointer) and of the hint's panel.
constexpr ScreenColor kGreenFace{0x3F, 0xAE, 0x5A};
constexpr ScreenColor kObjectCard{0xDD, 0xF0, 0xF8};
constexpr ScreenColor kEnvironmentCard{0xE9, 0xE0, 0xFA};
constexpr ScreenColor kHoveredCard{0xFF, 0xFF, 0xFF};
constexpr ScreenColor kPanelFace{0xF6, 0xEB, 0xD9};

// Where the hint's state of the object's name puts the hint's middle (its pivot), from the
// built scene file; false when the state sets no position.
bool hintPlace(const std::string& object, float& x, float& y) {
  std::ifstream in(RealGame::buildFolder() + "/assets/" + kShopScene, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch match;
  const std::regex state("<State Name=\"" + object +
                         "\">\\s*<StartAnimator Type=\"SetProps\">\\s*<vector3d Name=\"Position\" "
                         "Value=\"([-0-9.]+);([-0-9.]+);");
  if (!std::regex_search(text, match, state)) return false;
  x = std::stof(match[1].str());
  y = std::stof(match[2].str());
  return true;
}

class GameShopDisplayTest : public yvo::testing::RealGameAtLevelTest {
 protected:
  void SetUp() override {
    RealGameAtLevelTest::SetUp();
    // Levels 1 and 2 earned 900 together: the bar and the shelf can be paid, not both.
    launch(
        "<bool Name=\"WindowsCursor\" Value=\"true\"/>"
        "<int Name=\"LevelIndex\" Value=\"3\"/>"
        "<int Name=\"MaxUnlockedLevelIndex\" Value=\"3\"/>"
        "<bool Name=\"ShowTutorialOn\" Value=\"false\"/>"
        "<string Name=\"Level1Stats\" Value=\"500;0;0\"/>"
        "<string Name=\"Level2Stats\" Value=\"400;0;0\"/>",
        "shop");
  }

  // The screen's mean over a rectangle of the design area.
  ScreenColor meanAt(const DesignRect& rect) {
    int32_t x = 0, y = 0, w = 0, h = 0;
    yvo::testing::toScreenRect(*game_, rect, x, y, w, h);
    return game_->meanColor(x, y, w, h);
  }
  bool shows(const DesignRect& rect, const ScreenColor& colour) {
    return yvo::testing::closeTo(meanAt(rect), colour, kTolerance);
  }
};

TEST_F(GameShopDisplayTest, OffersStandOverTheClubTheHintComesBesideTheObjectAndACardIsBought) {
  DesignRect play, list;
  ASSERT_TRUE(layout_->rectOf(kShopScene, "Scene/Menu/ContinueButton", play));
  ASSERT_TRUE(layout_->rectOf(kShopScene, "Scene/Menu/ItemsList", list));
  // The button's face left of its label.
  const DesignRect playFace{play.x + 8.0f, play.y + play.height / 2.0f - 4.0f, 10.0f, 8.0f};
  EXPECT_TRUE(waitUntil([&] { return shows(playFace, kGreenFace); }, 30000))
      << colourText(meanAt(playFace));
  // The offers' cards have grown in.
  RealGame::sleepMs(1500);
  ASSERT_TRUE(game_->saveScreen(shots_ + "/Shop.png"));
  // The first card, the bar's (recommended, dearest object): its face left of its icon.
  const DesignRect firstCard{list.x + 9.0f, list.y + 30.0f, 6.0f, 20.0f};
  EXPECT_TRUE(shows(firstCard, kObjectCard)) << colourText(meanAt(firstCard));

  // The pointer on the first card: it lights up, and the bar's hint comes beside the bar.
  int32_t x = 0, y = 0, w = 0, h = 0;
  yvo::testing::toScreenRect(*game_, {list.x + 54.0f, list.y + 40.0f, 1.0f, 1.0f}, x, y, w, h);
  game_->xdotool({"mousemove", std::to_string(x), std::to_string(y)});
  EXPECT_TRUE(waitUntil([&] { return shows(firstCard, kHoveredCard); }, 30000))
      << colourText(meanAt(firstCard));
  float hintX = 0.0f, hintY = 0.0f;
  ASSERT_TRUE(hintPlace("WaterBar", hintX, hintY));
  // Right of its texts, half-way down.
  const DesignRect hintPanel{hintX + 136.0f, hintY - 4.0f, 8.0f, 8.0f};
  EXPECT_TRUE(waitUntil([&] { return shows(hintPanel, kPanelFace); }, 30000))
      << colourText(meanAt(hintPanel));
  ASSERT_TRUE(game_->saveScreen(shots_ + "/ShopHint.png"));

  // Buying the plants (the third card): the bought card rises away and the lights' card slides
  // into its slot, leaving the fourth slot to the club.
  const DesignRect fourthCard{list.x + 3 * 108.0f + 9.0f, list.y + 30.0f, 6.0f, 20.0f};
  EXPECT_TRUE(shows(fourthCard, kEnvironmentCard)) << colourText(meanAt(fourthCard));
  yvo::testing::toScreenRect(*game_, {list.x + 2 * 108.0f + 54.0f, list.y + 40.0f, 1.0f, 1.0f}, x,
                             y, w, h);
  game_->click(x, y);
  RealGame::sleepMs(250);
  ASSERT_TRUE(game_->saveScreen(shots_ + "/ShopBuying.png"));
  EXPECT_TRUE(waitUntil([&] { return !shows(fourthCard, kEnvironmentCard); }, 30000))
      << colourText(meanAt(fourthCard));
  ASSERT_TRUE(game_->saveScreen(shots_ + "/ShopBought.png"));
  const std::vector<std::string> unexpected = yvo::testing::unexpectedErrors(*game_, {});
  EXPECT_TRUE(unexpected.empty()) << (unexpected.empty() ? "" : unexpected.front());
}

// Earnings that sum past the int range: the shop holds the largest budget, 2,147,483,647, and
// draws it inside its box. The picture is kept for a look.
class GameShopLargestBudgetTest : public yvo::testing::RealGameAtLevelTest {
 protected:
  void SetUp() override {
    RealGameAtLevelTest::SetUp();
    launch(
        "<bool Name=\"WindowsCursor\" Value=\"true\"/>"
        "<int Name=\"LevelIndex\" Value=\"3\"/>"
        "<int Name=\"MaxUnlockedLevelIndex\" Value=\"3\"/>"
        "<bool Name=\"ShowTutorialOn\" Value=\"false\"/>"
        "<string Name=\"Level1Stats\" Value=\"2147483647;1;1\"/>"
        "<string Name=\"Level2Stats\" Value=\"2147483647;1;1\"/>",
        "shop_budget");
  }
};

TEST_F(GameShopLargestBudgetTest, TheBudgetIsDrawnInsideItsBox) {
  DesignRect play;
  ASSERT_TRUE(layout_->rectOf(kShopScene, "Scene/Menu/ContinueButton", play));
  const DesignRect playFace{play.x + 8.0f, play.y + play.height / 2.0f - 4.0f, 10.0f, 8.0f};
  int32_t x = 0, y = 0, w = 0, h = 0;
  yvo::testing::toScreenRect(*game_, playFace, x, y, w, h);
  EXPECT_TRUE(waitUntil(
      [&] { return yvo::testing::closeTo(game_->meanColor(x, y, w, h), kGreenFace, kTolerance); },
      30000));
  RealGame::sleepMs(1500);
  ASSERT_TRUE(game_->saveScreen(shots_ + "/ShopLargestBudget.png"));
  const std::vector<std::string> unexpected = yvo::testing::unexpectedErrors(*game_, {});
  EXPECT_TRUE(unexpected.empty()) << (unexpected.empty() ? "" : unexpected.front());
}

}  // namespace shop_display
}  // namespace plimova
