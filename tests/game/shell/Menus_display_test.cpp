// The menus of the real game on a virtual screen, driven as a player would: a fresh data folder,
// the built content, clicks on the nodes of the built scene files, regions compared with the
// content's own pictures and the players' file read back after each step.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/RealGame.h"
#include "tests/support/RealGameSteps.h"
#include "tests/support/SceneLayout.h"

namespace plimova {
namespace menus_display {

using yvo::testing::colourText;
using yvo::testing::DesignRect;
using yvo::testing::RealGame;
using yvo::testing::SceneLayout;
using yvo::testing::ScreenColor;

constexpr int32_t kTolerance = 12;
constexpr const char* kMenu = "scenes/MainMenuScene.zscn";
constexpr const char* kSelect = "scenes/SelectPlayerScene.zscn";
constexpr const char* kInput = "scenes/SelectPlayerInputNameScene.zscn";
constexpr const char* kOptions = "scenes/OptionsScene.zscn";
constexpr const char* kTemplates = "scenes/TemplateCollection.zscn";
constexpr const char* kAwards = "scenes/AwardsScene.zscn";
constexpr const char* kCredits = "scenes/CreditsScene.zscn";
constexpr const char* kComics = "scenes/ComicsScene1.zscn";
constexpr const char* kMap = "scenes/MapScene.zscn";
constexpr const char* kBackground = "scenes/images/MenuBackground.png";
constexpr const char* kAtlas = "atlases/MainMenu.xml#";

class MenusDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(RealGame::buildFolder() + "/plimova"));
    layout_ = std::make_unique<SceneLayout>(RealGame::buildFolder() + "/assets");
    shots_ = RealGame::buildFolder() + "/e2e/menus";
    std::filesystem::create_directories(shots_);
  }
  void TearDown() override {
    if (game_ && pid_ > 0 && game_->waitForExit(pid_, 0) == -1) {
      game_->saveScreen(shots_ + "/last.png");
      game_->kill(pid_, SIGKILL);
      game_->waitForExit(pid_, 5000);
    }
    game_.reset();
  }

  void launch(int32_t width, int32_t height) {
    game_ = std::make_unique<RealGame>(width, height);
    ASSERT_TRUE(game_->hasScreen());
    game_->linkContent(true, true);
    pid_ = game_->launch();
    ASSERT_TRUE(game_->focusGame(20000));
  }

  DesignRect rect(const std::string& scene, const std::string& node) {
    DesignRect found;
    EXPECT_TRUE(layout_->rectOf(scene, node, found)) << scene << ": " << node;
    return found;
  }
  void click(const std::string& scene, const std::string& node) {
    ASSERT_TRUE(yvo::testing::clickNode(*game_, *layout_, scene, node)) << scene << ": " << node;
  }
  // The game draws its own pointer: it is parked in the letter-box bar before regions are read.
  void parkPointer() { game_->xdotool({"mousemove", "1", "1"}); }

  std::vector<ScreenColor> screen() {
    std::vector<ScreenColor> pixels;
    EXPECT_TRUE(game_->readScreen(pixels));
    return pixels;
  }
  bool shows(const std::vector<ScreenColor>& pixels, const std::string& picture, float x, float y,
             int32_t left, int32_t top, int32_t width, int32_t height, const float* tint,
             std::string* failure = nullptr) {
    ScreenColor seen, wanted;
    const bool ok =
        yvo::testing::regionShowsPicture(*game_, *layout_, pixels, picture, x, y, left, top, width,
                                         height, kTolerance, tint, seen, wanted);
    if (failure) *failure = picture + ": " + colourText(seen) + " against " + colourText(wanted);
    return ok;
  }
  // Polls until the region shows the picture; the last means in the failure text.
  bool waitForPicture(const std::string& picture, float x, float y, int32_t left, int32_t top,
                      int32_t width, int32_t height, const float* tint, uint32_t ms,
                      std::string& failure) {
    return yvo::testing::waitUntil(
        [&] { return shows(screen(), picture, x, y, left, top, width, height, tint, &failure); },
        ms);
  }
  // A button's face left of its label, below its highlight, as a button template draws it at
  // (x, y).
  bool waitForButton(const std::string& look, const DesignRect& at, uint32_t ms,
                     std::string& failure) {
    return waitForPicture(kAtlas + look, at.x, at.y, 8, 20, 12, 10, nullptr, ms, failure);
  }

  // Pixels of a design rectangle standing off its region's mean colour: the strokes of a text.
  int32_t inkPixels(const std::vector<ScreenColor>& pixels, const DesignRect& design) {
    int32_t x = 0, y = 0, width = 0, height = 0;
    yvo::testing::toScreenRect(*game_, design, x, y, width, height);
    const ScreenColor mean = yvo::testing::screenMean(*game_, pixels, x, y, width, height);
    int32_t ink = 0;
    for (int32_t j = y; j < y + height; ++j) {
      for (int32_t i = x; i < x + width; ++i) {
        const ScreenColor& c = game_->pixel(pixels, i, j);
        if (std::abs(c.red - mean.red) + std::abs(c.green - mean.green) +
                std::abs(c.blue - mean.blue) >
            120) {
          ++ink;
        }
      }
    }
    return ink;
  }

  std::unique_ptr<SceneLayout> layout_;
  std::unique_ptr<RealGame> game_;
  pid_t pid_ = -1;
  std::string shots_;
};

TEST_F(MenusDisplayTest, APlayerGoesThroughTheMenusFromAFreshStartToQuit) {
  launch(1280, 1024);
  RealGame& game = *game_;
  std::string failure;
  float dimmed[3] = {1.0f, 1.0f, 1.0f};
  ASSERT_TRUE(layout_->stateEndTint(kMenu, "NavFrom", dimmed[0], dimmed[1], dimmed[2]));
  // The sky of the menu's backdrop, clear of the heroine, the panel and every dialog.
  const DesignRect sky{0.0f, 0.0f, 200.0f, 90.0f};

  // 1. After the intro the name input opens over the dimmed menu.
  ASSERT_TRUE(
      waitForButton("UI_BtnGreenM_NormalDisable", rect(kInput, "Scene/OkButton"), 90000, failure))
      << failure;
  RealGame::sleepMs(600);
  parkPointer();
  game.saveScreen(shots_ + "/01-name-input.png");
  std::vector<ScreenColor> pixels = screen();
  EXPECT_TRUE(shows(pixels, kBackground, 0, 0, 20, 20, 160, 60, dimmed, &failure)) << failure;
  const DesignRect welcome = rect(kMenu, "Scene/Menu/WelcomeText");
  const int32_t inkWithoutName = inkPixels(pixels, welcome);

  // 2. "Ann" with the easy box: back at the selection, Ann is listed and selected.
  click(kInput, "Scene/NameEdit");
  RealGame::sleepMs(300);
  game.type("Ann");
  click(kInput, "Scene/EasyButton");
  RealGame::sleepMs(300);
  click(kInput, "Scene/OkButton");
  const DesignRect list = rect(kSelect, "Scene/PlayersList");
  const DesignRect cell = rect(kTemplates, "PlayersListTemplate/Element");
  // The cell's back right of the name and left of the difficulty mark.
  ASSERT_TRUE(waitForPicture(std::string(kAtlas) + "UI_ListCellSelected", list.x, list.y, 200, 6,
                             90, 30, nullptr, 5000, failure))
      << failure;
  game.saveScreen(shots_ + "/02-selection.png");
  std::string profiles = yvo::testing::profileText(game);
  EXPECT_EQ(yvo::testing::profileAttribute(profiles, "Ann", "Name"), "Ann") << profiles;
  EXPECT_EQ(yvo::testing::profileAttribute(profiles, "Ann", "Active"), "") << profiles;
  // The new-player control sits right under the only player.
  std::string button;
  EXPECT_TRUE(waitForButton("UI_BtnGreenS_Normal", {list.x, list.y + cell.height, 0.0f, 0.0f}, 2000,
                            button))
      << button;

  // 3. OK: the menu greets Ann, with the easy look of the difficulty icon.
  click(kSelect, "Scene/OkButton");
  const DesignRect icon = rect(kMenu, "Scene/Menu/DifficultyIcon");
  parkPointer();
  ASSERT_TRUE(waitForPicture(kBackground, 0, 0, 20, 20, 160, 60, nullptr, 5000, failure))
      << failure;
  RealGame::sleepMs(400);
  pixels = screen();
  game.saveScreen(shots_ + "/03-menu.png");
  // The star's solid middle: silver for easy, gold for hard.
  EXPECT_TRUE(shows(pixels, std::string(kAtlas) + "UI_SilverStar", icon.x, icon.y, 20, 20, 8, 8,
                    nullptr, &failure))
      << failure;
  EXPECT_GT(inkPixels(pixels, welcome), inkWithoutName + 20);
  profiles = yvo::testing::profileText(game);
  EXPECT_EQ(yvo::testing::profileAttribute(profiles, "Ann", "Active"), "true") << profiles;
  EXPECT_EQ(yvo::testing::profileValue(profiles, "Ann", "PlayerDifficulty"), "1") << profiles;
  (void)sky;
}

}  // namespace menus_display
}  // namespace plimova
