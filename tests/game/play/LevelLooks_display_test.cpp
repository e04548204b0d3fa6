// The looks of the club in the real game that tell the player what to do: a wish served at a
// place and an item asked for during a dance wear different bubbles, a carried dancer lights
// the places that serve her and no other, and the bar's stock shows beside the heroine.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGameAtLevelTest.h"

namespace plimova {
namespace level_looks_display {

using yvo::testing::EndToEndScript;
using yvo::testing::RealGame;
using yvo::testing::ScreenColor;

// Where the studio's places and queue stand (the level's scene file), and a dancer's chest
// above her feet.
constexpr int32_t kQueue1X = 82;
constexpr int32_t kQueue1Y = 745;
constexpr int32_t kRedPadX = 600;
constexpr int32_t kRedPadY = 480;
constexpr int32_t kBluePadX = 420;
constexpr int32_t kBarX = 880;
constexpr int32_t kBarY = 330;
constexpr int32_t kShelfX = 150;
constexpr int32_t kChest = 60;

class LevelLooksDisplayTest : public yvo::testing::RealGameAtLevelTest {
 protected:
  // Launches the player at the level and plays the opening up to the club.
  void open(int32_t level, bool newClient, const std::string& parameters,
            const std::string& shots) {
    EndToEndScript script;
    std::string error;
    const std::map<std::string, std::string> values = {
        {"CARD", newClient ? "click ClientBack" : "pause 10"}};
    ASSERT_TRUE(script.load(std::string(YVO_TEST_DATA_DIR) + "/e2e/level_looks.e2e", *layout_,
                            values, error))
        << error;
    launch("<bool Name=\"WindowsCursor\" Value=\"true\"/><int Name=\"LevelIndex\" Value=\"" +
               std::to_string(level) + "\"/><bool Name=\"ShowTutorialOn\" Value=\"false\"/>" +
               parameters,
           shots);
    ASSERT_TRUE(script.run(*game_, shots_, error)) << error;
  }
  void shot(const std::string& name) { game_->saveScreen(shots_ + "/" + name + ".png"); }
  // How many pixels of the rectangle are the lit frame's bright green.
  int32_t litPixels(int32_t x, int32_t y, int32_t w, int32_t h) const {
    std::vector<ScreenColor> pixels;
    if (!game_->readScreen(pixels)) return -1;
    int32_t count = 0;
    for (int32_t j = y; j < y + h; ++j) {
      for (int32_t i = x; i < x + w; ++i) {
        const ScreenColor c = game_->pixel(pixels, i, j);
        if (c.green > 200 && c.red > 150 && c.red < 240 && c.blue < 160) ++count;
      }
    }
    return count;
  }
  void press(int32_t x, int32_t y) const {
    game_->xdotool({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"});
    RealGame::sleepMs(150);
  }
  void moveTo(int32_t x, int32_t y) const {
    game_->xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    RealGame::sleepMs(150);
  }
  void release() const { game_->xdotool({"mouseup", "1"}); }
};

// 1.2: the first jogger dances on the red pad and asks for a towel during his dance while the
// next dancers wait in the queue with their wishes; the heroine fetches the towel; danced out,
// he is carried towards the bar, which lights while the pads stay dark.
TEST_F(LevelLooksDisplayTest, WishesTellTheirGestureAndACarriedDancerLightsHerPlace) {
  open(2, true, "", "level_looks");
  if (HasFatalFailure()) return;
  RealGame::sleepMs(2500);
  game_->drag(kQueue1X, kQueue1Y - kChest, kRedPadX, kRedPadY);
  RealGame::sleepMs(600);
  game_->click(kRedPadX, kRedPadY - 10);
  // The towel is asked for within his dance; the queue fills meanwhile.
  for (int32_t i = 0; i < 10; ++i) {
    RealGame::sleepMs(1000);
    shot("wishes-" + std::to_string(i));
  }
  game_->click(kShelfX, kBarY - 50);
  for (int32_t i = 0; i < 4; ++i) {
    RealGame::sleepMs(700);
    shot("towel-fetched-" + std::to_string(i));
  }
  game_->click(kRedPadX, kRedPadY - kChest);
  RealGame::sleepMs(9000);
  shot("before-carry");
  press(kRedPadX, kRedPadY - kChest);
  moveTo(700, 420);
  moveTo(720, 400);
  RealGame::sleepMs(400);
  shot("carried-to-water");
  const int32_t bar = litPixels(kBarX - 70, kBarY - 140, 140, 160);
  const int32_t bluePad = litPixels(kBluePadX - 85, kRedPadY - 55, 170, 110);
  release();
  EXPECT_GT(bar, 200) << "the bar does not light for a dancer who wants water";
  EXPECT_LT(bluePad, 20) << "a pad lights for a dancer who wants water";
}

// 1.3 with the bar of the first shop: its briefing, and the stock dots over the counter clear
// of the heroine.
TEST_F(LevelLooksDisplayTest, TheBriefingOfTheThirdDayAndTheUpgradedBarsStock) {
  open(3, false, "<string Name=\"Level3Locations\" Value=\"WaterBar;WaterBar2\"/>",
       "level_looks_1_3");
  if (HasFatalFailure()) return;
  game_->click(kBarX, kBarY - 40);
  RealGame::sleepMs(3000);
  shot("upgraded-bar");
}

}  // namespace level_looks_display
}  // namespace plimova
