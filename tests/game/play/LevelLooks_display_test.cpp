// The looks of the club in the real game that tell the player what to do: a wish served at a
// place and an item asked for during a dance wear different bubbles, a carried dancer lights
// the places that serve her and no other (a pad for a dance, the bar alone for water first),
// and the stock of every model of the bar and the shelf shows over the counter, clear of the
// heroine.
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
constexpr int32_t kQueue3Y = 562;
constexpr int32_t kRedPadX = 600;
constexpr int32_t kRedPadY = 480;
constexpr int32_t kBarX = 880;
constexpr int32_t kBarY = 330;
constexpr int32_t kShelfX = 150;
constexpr int32_t kChest = 60;

class LevelLooksDisplayTest : public yvo::testing::RealGameAtLevelTest {
 protected:
  // Launches the player at the level and plays the opening up to the club.
  void open(int32_t level, bool newClient, bool shop, const std::string& parameters,
            const std::string& shots) {
    EndToEndScript& script = script_;
    script = EndToEndScript();
    std::string error;
    const std::map<std::string, std::string> values = {
        {"CARD", newClient ? "click ClientBack" : "pause 10"}, {"SHOPRUN", shop ? "" : "#"}};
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
  // How many pixels of the rectangle are the lit frame's bright green (greener than the floor
  // and the plants' shade).
  int32_t litPixels(int32_t x, int32_t y, int32_t w, int32_t h) const {
    std::vector<ScreenColor> pixels;
    if (!game_->readScreen(pixels)) return -1;
    int32_t count = 0;
    for (int32_t j = y; j < y + h; ++j) {
      for (int32_t i = x; i < x + w; ++i) {
        const ScreenColor c = game_->pixel(pixels, i, j);
        if (c.green > 200 && c.green - c.red > 12 && c.blue < 170) ++count;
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

  // A client who wants water (and a towel) before her dance, clicked in the default click
  // mode, follows the pointer: the bar lights while the pads, which cannot take her yet, do
  // not; the right button puts her back in the queue and nothing stays lit.
  void carryAWaterFirstDancer(const std::string& shotName) {
    const EndToEndScript& script = script_;
    std::vector<ScreenColor> screen;
    std::string wish;
    for (int32_t waited = 0; waited < 30000 && wish != "Water"; waited += 250) {
      RealGame::sleepMs(250);
      ASSERT_TRUE(game_->readScreen(screen));
      wish = script.player().wishAt(*game_, screen, "Q2");
    }
    ASSERT_EQ(wish, "Water") << "no client came wanting water first";
    float x = 0.0f, y = 0.0f;
    script.player().pressPoint("Q2", x, y);
    int32_t screenX = 0, screenY = 0;
    EndToEndScript::toScreen(*game_, x, y, screenX, screenY);
    game_->click(screenX, screenY);
    RealGame::sleepMs(400);
    moveTo(640, 420);
    moveTo(660, 400);
    RealGame::sleepMs(400);
    shot(shotName);
    ASSERT_TRUE(game_->readScreen(screen));
    EXPECT_TRUE(script.player().litAt(*game_, screen, "Bar"));
    EXPECT_FALSE(script.player().litAt(*game_, screen, "Pad1"));
    EXPECT_FALSE(script.player().litAt(*game_, screen, "Pad2"));
    game_->xdotool({"click", "3"});
    RealGame::sleepMs(600);
    ASSERT_TRUE(game_->readScreen(screen));
    EXPECT_FALSE(script.player().litAt(*game_, screen, "Bar"));
  }

  // The opening's script, whose club knows where the bar's and the shelf's stock dots stand.
  EndToEndScript script_;
};

// 1.2: the first jogger dances on the red pad and asks for a towel during his dance while the
// next dancers wait in the queue with their wishes; the heroine fetches the towel and hands it
// over; then a waiting client is carried, and the places that serve her light up.
TEST_F(LevelLooksDisplayTest, WishesTellTheirGestureAndACarriedDancerLightsHerPlace) {
  open(2, true, false, "", "level_looks");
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
  // Nobody carried, no place is lit; the client waiting on the queue's third place, carried
  // over the floor, lights the places that serve her wish.
  const int32_t before = litPixels(100, 180, 800, 360);
  shot("before-carry");
  press(kQueue1X, kQueue3Y - kChest);
  moveTo(500, 420);
  moveTo(520, 400);
  RealGame::sleepMs(400);
  shot("carried");
  const int32_t carried = litPixels(100, 180, 800, 360);
  release();
  EXPECT_LT(before, 50) << "a place is lit while nobody is carried";
  EXPECT_GT(carried, 400) << "no place lights for a carried client";
}

// 1.3 with each model of the bar and the shelf the shops sell (owned since the day before): its
// briefing, and the stock dots over each counter, read where they stand, before and after the
// heroine comes to the bar. In the first of the two launches, a client comes who wants water
// before her dance, and is carried.
TEST_F(LevelLooksDisplayTest, TheThirdDayWithEachUpgradedModel) {
  for (const int32_t model : {2, 3}) {
    SCOPED_TRACE("model " + std::to_string(model));
    const std::string owned =
        "DancePad1;DancePad1;DancePad2;DancePad1;DancePad3;None;DancePad4;"
        "None;WaterBar;WaterBar" +
        std::to_string(model) + ";TowelShelf;TowelShelf" + std::to_string(model) +
        ";RecycleBin;RecycleBin1";
    const std::string shots = "level_looks_1_3_model" + std::to_string(model);
    open(3, false, true, "<string Name=\"Level2Locations\" Value=\"" + owned + "\"/>", shots);
    if (HasFatalFailure()) return;
    // Both hold more than six: all six dots show, once the club has faded in.
    RealGame::sleepMs(1500);
    std::vector<ScreenColor> screen;
    ASSERT_TRUE(game_->readScreen(screen));
    EXPECT_EQ(script_.player().stockAt(*game_, screen, "Bar"), 6);
    EXPECT_EQ(script_.player().stockAt(*game_, screen, "Shelf"), 6);
    if (model == 2) {
      carryAWaterFirstDancer("carried-water-first");
      if (HasFatalFailure()) return;
    }
    // The bar clicked, the heroine comes to its counter: the dots stay clear of her.
    game_->click(kBarX, kBarY - 40);
    RealGame::sleepMs(3000);
    shot("upgraded-bar");
    ASSERT_TRUE(game_->readScreen(screen));
    EXPECT_GE(script_.player().stockAt(*game_, screen, "Bar"), 5);
    TearDown();
  }
}

}  // namespace level_looks_display
}  // namespace plimova
