// The menus of the real game on a virtual screen, driven as a player would: a fresh data folder,
// the built content, clicks on the nodes of the built scene files, regions compared with the
// content's own pictures and the players' file read back after each step.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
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
// The ground of the menu's backdrop in its bottom-left corner, clear of every panel: bright
// enough to tell the dimmed menu from the one on top.
const DesignRect kGround{10.0f, 715.0f, 90.0f, 40.0f};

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
      game_->waitForExit(pid_, RealGame::kStartMs);
    }
    game_.reset();
  }

  void launch(int32_t width, int32_t height) {
    game_ = std::make_unique<RealGame>(width, height);
    ASSERT_TRUE(game_->hasScreen());
    game_->linkContent(true, true);
    pid_ = game_->launch();
    ASSERT_TRUE(game_->focusGame(RealGame::kStartMs));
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

  // The menu is back on top, undimmed, once the ground of its backdrop shows as it is, and its
  // buttons are at rest: a click during the arrival is not taken.
  bool waitForMenu(std::string& failure) {
    parkPointer();
    if (!waitForPicture(kBackground, 0, 0, kGround.x, kGround.y, kGround.width, kGround.height,
                        nullptr, 5000, failure)) {
      return false;
    }
    int32_t changed = 0;
    if (yvo::testing::waitUntilStill(*game_, rect(kMenu, "Scene/Menu/NewGameButton"), 5000,
                                     &changed)) {
      return true;
    }
    failure = "the menu never came to rest: " + std::to_string(changed) + " pixels changing";
    return false;
  }

  // Clicks a node of a scene drawn 1 : 1 in a window of the design's size.
  void clickInWindow(const std::string& scene, const std::string& node) {
    int32_t x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(yvo::testing::gameWindowGeometry(*game_, x, y, width, height));
    const DesignRect at = rect(scene, node);
    game_->click(x + static_cast<int32_t>(at.centreX()), y + static_cast<int32_t>(at.centreY()));
  }
  // The window's size as "WxH".
  std::string windowSize() {
    int32_t x = 0, y = 0, width = 0, height = 0;
    if (!yvo::testing::gameWindowGeometry(*game_, x, y, width, height)) return "";
    return std::to_string(width) + "x" + std::to_string(height);
  }
  std::string profileValue(const std::string& player, const std::string& name) {
    return yvo::testing::profileValue(yvo::testing::profileText(*game_), player, name);
  }
  bool waitForProfile(const std::string& player, const std::string& name,
                      const std::string& value) {
    return yvo::testing::waitUntil([&] { return profileValue(player, name) == value; }, 30000);
  }

  // Pixels of a screen rectangle that changed between two screens.
  int32_t changedPixels(const std::vector<ScreenColor>& a, const std::vector<ScreenColor>& b,
                        const DesignRect& design) {
    int32_t x = 0, y = 0, width = 0, height = 0;
    yvo::testing::toScreenRect(*game_, design, x, y, width, height);
    int32_t changed = 0;
    for (int32_t j = y; j < y + height; ++j) {
      for (int32_t i = x; i < x + width; ++i) {
        if (!yvo::testing::closeTo(game_->pixel(a, i, j), game_->pixel(b, i, j), kTolerance)) {
          ++changed;
        }
      }
    }
    return changed;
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

  // 1. After the intro the name input opens over the dimmed menu.
  ASSERT_TRUE(
      waitForButton("UI_BtnGreenM_NormalDisable", rect(kInput, "Scene/OkButton"), 90000, failure))
      << failure;
  RealGame::sleepMs(600);
  parkPointer();
  game.saveScreen(shots_ + "/01-name-input.png");
  std::vector<ScreenColor> pixels = screen();
  EXPECT_TRUE(shows(pixels, kBackground, 0, 0, kGround.x, kGround.y, kGround.width, kGround.height,
                    dimmed, &failure))
      << failure;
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
  ASSERT_TRUE(waitForMenu(failure)) << failure;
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

  // 6. Awards: every award shows its "Off" look. Credits close with Enter.
  click(kMenu, "Scene/Menu/AwardsButton");
  parkPointer();
  const DesignRect first = rect(kAwards, "Scene/AchievementsNode/Achievement_1/Picture");
  ASSERT_TRUE(waitForPicture("scenes/images/Awards/Award01_Off.png", first.x, first.y, 30, 22, 36,
                             30, nullptr, 5000, failure))
      << failure;
  RealGame::sleepMs(300);
  pixels = screen();
  game.saveScreen(shots_ + "/06-awards.png");
  for (int32_t award = 1; award <= 17; ++award) {
    const std::string number = (award < 10 ? "0" : "") + std::to_string(award);
    const DesignRect at =
        rect(kAwards, "Scene/AchievementsNode/Achievement_" + std::to_string(award) + "/Picture");
    EXPECT_TRUE(shows(pixels, "scenes/images/Awards/Award" + number + "_Off.png", at.x, at.y, 30,
                      22, 36, 30, nullptr, &failure))
        << failure;
  }
  game.key("Escape");
  ASSERT_TRUE(waitForMenu(failure)) << failure;
  click(kMenu, "Scene/Menu/CreditsButton");
  const DesignRect creditsBack = rect(kCredits, "Scene/BackButton");
  parkPointer();
  ASSERT_TRUE(waitForButton("UI_BtnGreenM_Normal", creditsBack, 5000, failure)) << failure;
  game.saveScreen(shots_ + "/06-credits.png");
  RealGame::sleepMs(300);
  game.key("Return");
  ASSERT_TRUE(waitForMenu(failure)) << failure;

  // 7. A second player, Bob (hard), named with Enter, then deleted: only Ann stays, and no one
  // is active until Ann is chosen again.
  click(kMenu, "Scene/Menu/ChangePlayerButton");
  const DesignRect newPlayer = rect(kSelect, "Scene/NewPlayerButton");
  // The new-player control stands under the last player, not where the file puts it.
  const DesignRect underAnn{list.x, list.y + cell.height, newPlayer.width, newPlayer.height};
  ASSERT_TRUE(waitForButton("UI_BtnGreenS_Normal", underAnn, 5000, failure)) << failure;
  int32_t x = 0, y = 0, width = 0, height = 0;
  yvo::testing::toScreenRect(game, {underAnn.centreX(), underAnn.centreY(), 0.0f, 0.0f}, x, y,
                             width, height);
  game.click(x, y);
  ASSERT_TRUE(
      waitForButton("UI_BtnGreenM_NormalDisable", rect(kInput, "Scene/OkButton"), 5000, failure))
      << failure;
  // The name's scene takes clicks once it has arrived.
  ASSERT_TRUE(yvo::testing::waitUntilStill(game, rect(kInput, "Scene/OkButton"), 30000));
  click(kInput, "Scene/NameEdit");
  RealGame::sleepMs(300);
  game.type("Bob");
  click(kInput, "Scene/HardButton");
  RealGame::sleepMs(300);
  game.key("Return");
  // Bob is created, listed second and selected; Ann is still the active player.
  ASSERT_TRUE(waitForPicture(std::string(kAtlas) + "UI_ListCellSelected", list.x,
                             list.y + cell.height, 200, 6, 90, 30, nullptr, 5000, failure))
      << failure;
  std::string players = yvo::testing::profileText(game);
  EXPECT_EQ(yvo::testing::profileAttribute(players, "Bob", "Name"), "Bob") << players;
  EXPECT_EQ(yvo::testing::profileAttribute(players, "Bob", "Active"), "") << players;
  EXPECT_EQ(yvo::testing::profileValue(players, "Bob", "PlayerDifficulty"), "0") << players;
  game.saveScreen(shots_ + "/07-bob.png");
  click(kSelect, "Scene/DeletePlayerButton");
  const DesignRect box = rect(kTemplates, "MessageBox2Buttons");
  const DesignRect yes = rect(kTemplates, "MessageBox2Buttons/Button");
  // The box stands in the middle of the selection.
  const DesignRect yesOnScreen{(1024.0f - box.width) / 2.0f + yes.x,
                               (768.0f - box.height) / 2.0f + yes.y, yes.width, yes.height};
  ASSERT_TRUE(waitForButton("UI_BtnGreenS_Normal", yesOnScreen, 5000, failure)) << failure;
  game.saveScreen(shots_ + "/07-delete.png");
  yvo::testing::toScreenRect(game, {yesOnScreen.centreX(), yesOnScreen.centreY(), 0.0f, 0.0f}, x, y,
                             width, height);
  game.click(x, y);
  // Only Ann is listed: the new-player control is back under her.
  parkPointer();
  ASSERT_TRUE(waitForButton("UI_BtnGreenS_Normal", underAnn, 5000, failure)) << failure;
  EXPECT_TRUE(yvo::testing::waitUntil(
      [&] { return yvo::testing::profileText(game).find("\"Bob\"") == std::string::npos; }, 30000));
  players = yvo::testing::profileText(game);
  EXPECT_EQ(yvo::testing::profileAttribute(players, "Ann", "Name"), "Ann") << players;
  EXPECT_EQ(players.find("Active="), std::string::npos) << players;
  game.saveScreen(shots_ + "/07-only-ann.png");
  yvo::testing::toScreenRect(game, {list.x + 100.0f, list.y + cell.height / 2.0f, 0.0f, 0.0f}, x, y,
                             width, height);
  game.click(x, y);
  RealGame::sleepMs(300);
  click(kSelect, "Scene/OkButton");
  ASSERT_TRUE(waitForMenu(failure)) << failure;
  RealGame::sleepMs(300);
  EXPECT_GT(inkPixels(screen(), welcome), inkWithoutName + 20);
  EXPECT_TRUE(yvo::testing::waitUntil(
      [&] {
        return yvo::testing::profileAttribute(yvo::testing::profileText(game), "Ann", "Active") ==
               "true";
      },
      30000));

  // 8. New game: the first comic; each click changes the text part it is at. Esc leaves it.
  click(kMenu, "Scene/Menu/NewGameButton");
  parkPointer();
  ASSERT_TRUE(waitForPicture("scenes/images/Comics/Paper.png", 0, 0, 4, 700, 30, 60, nullptr, 10000,
                             failure))
      << failure;
  RealGame::sleepMs(1500);
  game.saveScreen(shots_ + "/08-comic.png");
  const DesignRect page1 = rect(kComics, "Scene/Parts/Page1");
  const DesignRect page2 = rect(kComics, "Scene/Parts/Page2");
  const DesignRect strip = rect(kComics, "Scene/Parts");
  const DesignRect clickAt[3] = {page1, page1, page2};
  for (int32_t i = 0; i < 3; ++i) {
    const std::vector<ScreenColor> before = screen();
    yvo::testing::toScreenRect(game, {clickAt[i].centreX(), clickAt[i].y + 20.0f, 0.0f, 0.0f}, x, y,
                               width, height);
    game.click(x, y);
    parkPointer();
    RealGame::sleepMs(i == 1 ? 3000 : 1200);
    const std::vector<ScreenColor> after = screen();
    game.saveScreen(shots_ + "/08-comic-click" + std::to_string(i + 1) + ".png");
    EXPECT_GT(changedPixels(before, after, strip), 200) << "click " << i + 1;
  }
  game.key("Escape");
  EXPECT_TRUE(yvo::testing::waitUntil(
      [&] {
        return !shows(screen(), "scenes/images/Comics/Paper.png", 0, 0, 4, 700, 30, 60, nullptr);
      },
      30000));
  game.saveScreen(shots_ + "/08-after-comic.png");
  // The map lies under the comic: its back control returns to the menu.
  RealGame::sleepMs(500);
  click(kMap, "Scene/BackButton");
  ASSERT_TRUE(waitForMenu(failure)) << failure;

  // 4. Options, full screen off: the window becomes 1024 x 768 and the profile says so. Mute
  // switches sound and music off at once; Esc leaves. (Last before quitting: the steps above
  // read the full screen.)
  // The ground shows before the menu's buttons have arrived, and a button still arriving takes
  // no click: wait for its own face first, as the second run below does.
  ASSERT_TRUE(
      waitForButton("UI_BtnBlueL_Normal", rect(kMenu, "Scene/Menu/OptionsButton"), 5000, failure))
      << failure;
  RealGame::sleepMs(500);
  click(kMenu, "Scene/Menu/OptionsButton");
  const DesignRect fullscreen = rect(kOptions, "Scene/FullscreenButton");
  ASSERT_TRUE(waitForButton("UI_BtnGreenS_Normal", fullscreen, 5000, failure)) << failure;
  click(kOptions, "Scene/FullscreenButton");
  EXPECT_TRUE(yvo::testing::waitUntil([&] { return windowSize() == "1024x768"; }, 30000))
      << windowSize();
  EXPECT_TRUE(waitForProfile("Ann", "FullScreen", "false"));
  RealGame::sleepMs(500);
  game.saveScreen(shots_ + "/04-windowed.png");
  clickInWindow(kOptions, "Scene/MuteButton");
  EXPECT_TRUE(waitForProfile("Ann", "SoundOn", "false"));
  EXPECT_EQ(profileValue("Ann", "MusicOn"), "false");
  RealGame::sleepMs(300);
  game.key("Escape");
  // Back at the menu in the window: its ground shows undimmed.
  ScreenColor wanted;
  ASSERT_TRUE(layout_->imageMean(
      kBackground, static_cast<int32_t>(kGround.x), static_cast<int32_t>(kGround.y),
      static_cast<int32_t>(kGround.width), static_cast<int32_t>(kGround.height), wanted));
  int32_t wx = 0, wy = 0, ww = 0, wh = 0;
  ASSERT_TRUE(yvo::testing::gameWindowGeometry(game, wx, wy, ww, wh));
  ScreenColor seen;
  EXPECT_TRUE(yvo::testing::waitUntil(
      [&] {
        game.xdotool({"mousemove", std::to_string(wx + 512), std::to_string(wy + 2)});
        seen = yvo::testing::screenMean(game, screen(), wx + static_cast<int32_t>(kGround.x),
                                        wy + static_cast<int32_t>(kGround.y),
                                        static_cast<int32_t>(kGround.width),
                                        static_cast<int32_t>(kGround.height));
        return yvo::testing::closeTo(seen, wanted, kTolerance);
      },
      30000))
      << colourText(seen) << " against " << colourText(wanted);
  game.saveScreen(shots_ + "/04-windowed-menu.png");
  // Sound on again: both switch back at once.
  RealGame::sleepMs(300);
  clickInWindow(kMenu, "Scene/Menu/OptionsButton");
  RealGame::sleepMs(800);
  clickInWindow(kOptions, "Scene/MuteButton");
  EXPECT_TRUE(waitForProfile("Ann", "SoundOn", "true"));
  EXPECT_EQ(profileValue("Ann", "MusicOn"), "true");
  RealGame::sleepMs(300);
  game.key("Escape");
  RealGame::sleepMs(800);

  // 9. Quit: the program ends well, and the players' file reads back with Ann active.
  clickInWindow(kMenu, "Scene/Menu/QuitButton");
  EXPECT_EQ(game.waitForExit(pid_, RealGame::kStartMs), 0);
  const std::vector<std::string> lines = game.logLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "INF: closeDevice() was called"), lines.end());
  players = yvo::testing::profileText(game);
  EXPECT_EQ(yvo::testing::profileAttribute(players, "Ann", "Active"), "true") << players;
  EXPECT_EQ(players.find("\"Bob\""), std::string::npos) << players;
  for (const std::string& line :
       yvo::testing::unexpectedErrors(game, {"ERR: Could not create archive for: "})) {
    ADD_FAILURE() << line;
  }
}

// 5. On a screen no higher than the design, the game refuses windowed mode with a warning box
// and changes nothing.
TEST_F(MenusDisplayTest, OnA1024By768ScreenWindowedModeIsRefusedWithAWarning) {
  game_ = std::make_unique<RealGame>(1024, 768);
  ASSERT_TRUE(game_->hasScreen());
  RealGame& game = *game_;
  game.linkContent(true, true);
  std::filesystem::create_directories(game.userDataFolder());
  std::ofstream(game.userDataFolder() + "/profile.dat", std::ios::binary)
      << "<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters/></CommonProfile>"
         "<Profile Name=\"Ann\" Active=\"true\"><Parameters>"
         "<int Name=\"PlayerDifficulty\" Value=\"1\"/><bool Name=\"FullScreen\" "
         "Value=\"true\"/></Parameters></Profile></Profiles>\n";
  pid_ = game.launch();
  ASSERT_TRUE(game.focusGame(RealGame::kStartMs));
  std::string failure;
  const DesignRect options = rect(kMenu, "Scene/Menu/OptionsButton");
  ASSERT_TRUE(waitForButton("UI_BtnBlueL_Normal", options, 90000, failure)) << failure;
  RealGame::sleepMs(500);
  click(kMenu, "Scene/Menu/OptionsButton");
  const DesignRect fullscreen = rect(kOptions, "Scene/FullscreenButton");
  ASSERT_TRUE(waitForButton("UI_BtnGreenS_Normal", fullscreen, 5000, failure)) << failure;
  RealGame::sleepMs(300);
  click(kOptions, "Scene/FullscreenButton");
  // The warning's one button, in the middle of the options.
  const DesignRect box = rect(kTemplates, "MessageBox1Button");
  const DesignRect ok = rect(kTemplates, "MessageBox1Button/Button");
  const DesignRect okOnScreen{(1024.0f - box.width) / 2.0f + ok.x,
                              (768.0f - box.height) / 2.0f + ok.y, ok.width, ok.height};
  parkPointer();
  ASSERT_TRUE(waitForButton("UI_BtnGreenS_Normal", okOnScreen, 5000, failure)) << failure;
  game.saveScreen(shots_ + "/05-warning.png");
  EXPECT_EQ(windowSize(), "1024x768");
  const std::string players = yvo::testing::profileText(game);
  EXPECT_EQ(yvo::testing::profileValue(players, "Ann", "FullScreen"), "true") << players;
  // Closing the warning leaves the toggle on.
  int32_t x = 0, y = 0, width = 0, height = 0;
  yvo::testing::toScreenRect(game, {okOnScreen.centreX(), okOnScreen.centreY(), 0.0f, 0.0f}, x, y,
                             width, height);
  game.click(x, y);
  parkPointer();
  RealGame::sleepMs(800);
  EXPECT_TRUE(waitForButton("UI_BtnGreenS_Normal", fullscreen, 5000, failure)) << failure;
  EXPECT_EQ(profileValue("Ann", "FullScreen"), "true");
  EXPECT_EQ(windowSize(), "1024x768");
}

}  // namespace menus_display
}  // namespace plimova
