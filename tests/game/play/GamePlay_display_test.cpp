// Level 1 of the real game on a virtual screen: reached through a mounted folder whose main menu
// is the level loading scene, with a player at LevelIndex 1 and no tutorial. Clicks and
// compared regions come from the built scene files and pictures.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGame.h"
#include "tests/support/RealGameAtLevelTest.h"
#include "tests/support/RealGameSteps.h"
#include "tests/support/SceneLayout.h"

namespace plimova {
namespace gameplay_display {

using yvo::testing::closeTo;
using yvo::testing::colourText;
using yvo::testing::DesignRect;
using yvo::testing::EndToEndScript;
using yvo::testing::RealGame;
using yvo::testing::SceneLayout;
using yvo::testing::ScreenColor;
using yvo::testing::waitUntil;

constexpr int32_t kTolerance = 12;
constexpr const char* kMenuScene = "scenes/InGameMenuScene.zscn";
constexpr const char* kPanelPicture = "atlases/MainMenu.xml#UI_Panel";
// Award 15 (index 14): ten levels won without losing a client.
constexpr const char* kAwardPicture = "scenes/images/Awards/Award15_On.png";
constexpr const char* kLevelText = "Scene/GameMenu/Money/LevelText";
constexpr const char* kGoalText = "Scene/GameMenu/Money/GoalText";
// The medal bar's rim is drawn round; its inside shows the picture's body.
constexpr int32_t kBarInset = 5;

class GamePlayDisplayTest : public yvo::testing::RealGameAtLevelTest {
 protected:
  void SetUp() override {
    RealGameAtLevelTest::SetUp();
    std::string error;
    ASSERT_TRUE(
        script_.load(std::string(YVO_TEST_DATA_DIR) + "/e2e/level_one.e2e", *layout_, error))
        << error;
    launch(
        "<bool Name=\"WindowsCursor\" Value=\"true\"/>"
        "<int Name=\"LevelIndex\" Value=\"1\"/>"
        "<bool Name=\"ShowTutorialOn\" Value=\"false\"/>"
        "<string Name=\"AchievementsProgress\" "
        "Value=\"0;0;0;0;0;0;0;0;0;0;0;0;0;0;9;0;0\"/>",
        "level");
  }

  // A sprite drawn at (x, y) shows the picture's rectangle, under the tint a card on top
  // leaves the scene in.
  void expectRegion(const std::vector<ScreenColor>& screen, const std::string& picture, float x,
                    float y, int32_t left, int32_t top, int32_t width, int32_t height,
                    const float tint[3]) {
    ScreenColor seen, wanted;
    EXPECT_TRUE(yvo::testing::regionShowsPicture(*game_, *layout_, screen, picture, x, y, left, top,
                                                 width, height, kTolerance, tint, seen, wanted))
        << picture << ": " << colourText(seen) << " against " << colourText(wanted);
  }

  // Whether a region of a scene's panel, inside its corners and clear of its texts and
  // buttons, shows the panel picture's flat middle (left, top: from the panel's corner).
  bool panelRegionShows(const std::string& sceneFile, float left, float top, float width,
                        float height) {
    DesignRect panel;
    int32_t pictureWidth = 0, pictureHeight = 0;
    ScreenColor wanted;
    if (!layout_->rectOf(sceneFile, "Scene/Panel", panel) ||
        !layout_->imageSize(kPanelPicture, pictureWidth, pictureHeight) ||
        !layout_->imageMean(kPanelPicture, pictureWidth / 2 - 2, pictureHeight / 2 - 2, 4, 4,
                            wanted)) {
      return false;
    }
    int32_t x = 0, y = 0, w = 0, h = 0;
    yvo::testing::toScreenRect(*game_, {panel.x + left, panel.y + top, width, height}, x, y, w, h);
    return closeTo(game_->meanColor(x, y, w, h), wanted, kTolerance);
  }
  // The in-game menu's panel left of its buttons.
  bool menuShows() { return panelRegionShows(kMenuScene, 32.0f, 100.0f, 96.0f, 360.0f); }
  // The results' panel left of its row labels, outside the award pop-up's panel.
  bool resultsShow() {
    return panelRegionShows("scenes/LevelCompletedScene.zscn", 30.0f, 196.0f, 22.0f, 340.0f);
  }
  // The award pop-up's picture, in the middle of its emblem.
  bool awardShows(const std::string& picture) {
    DesignRect place;
    std::vector<ScreenColor> screen;
    ScreenColor seen, wanted;
    return layout_->rectOf("scenes/NewAwardScene.zscn", "Scene/AwardPlace", place) &&
           game_->readScreen(screen) &&
           yvo::testing::regionShowsPicture(*game_, *layout_, screen, picture, place.x, place.y, 32,
                                            32, 32, 32, kTolerance, nullptr, seen, wanted);
  }
  // The screen's mean over a node of the play scene's HUD.
  ScreenColor hudMean(const std::string& nodePath) {
    DesignRect rect;
    if (!layout_->rectOf("scenes/GamePlayScene.zscn", nodePath, rect)) return {-1, -1, -1};
    int32_t x = 0, y = 0, w = 0, h = 0;
    yvo::testing::toScreenRect(*game_, rect, x, y, w, h);
    return game_->meanColor(x, y, w, h);
  }
  // The HUD panel's band below its texts, with no card dimming the play scene.
  bool hudShowsUndimmed() {
    DesignRect panel;
    std::vector<ScreenColor> screen;
    ScreenColor seen, wanted;
    return layout_->rectOf("scenes/GamePlayScene.zscn", "Scene/GameMenu/Panel", panel) &&
           game_->readScreen(screen) &&
           yvo::testing::regionShowsPicture(*game_, *layout_, screen,
                                            "scenes/images/Game/HudPanel.png", panel.x, panel.y, 0,
                                            71, 800, 6, kTolerance, nullptr, seen, wanted);
  }

  EndToEndScript script_;
};

TEST_F(GamePlayDisplayTest, TheBarFillsThenTheClubShowsUnderTheHudWithTheBriefing) {
  std::string error;
  ASSERT_TRUE(script_.run(*game_, shots_, error)) << error;
  EXPECT_GE(script_.barWidths().size(), 2u);

  // The briefing card's panel shows over the level.
  ASSERT_TRUE(waitUntil([&] { return script_.shows(*game_, "BriefingPanel"); }, 30000));
  // Once the card's arrival has dimmed the scenes below it, the HUD panel's band below its
  // texts and the club's floor right of the card, below the bin, show their own pictures
  // under the play scene's "NavFrom" tint.
  float tint[3] = {1.0f, 1.0f, 1.0f};
  ASSERT_TRUE(
      layout_->stateEndTint("scenes/GamePlayScene.zscn", "NavFrom", tint[0], tint[1], tint[2]));
  RealGame::sleepMs(500);
  game_->saveScreen(shots_ + "/level-briefing.png");
  std::vector<ScreenColor> screen;
  ASSERT_TRUE(game_->readScreen(screen));
  DesignRect panel;
  ASSERT_TRUE(layout_->rectOf("scenes/GamePlayScene.zscn", "Scene/GameMenu/Panel", panel));
  expectRegion(screen, "scenes/images/Game/HudPanel.png", panel.x, panel.y, 0, 71, 800, 6, tint);
  DesignRect studio;
  ASSERT_TRUE(layout_->rectOf("levels/setting1/Level.zscn", "Bg/Studio", studio));
  expectRegion(screen, "atlases/Setting1.xml#S1_Studio", studio.x, studio.y, 830, 640, 180, 110,
               tint);

  // No error after start-up (the audio device is the last thing it opens) other than an
  // archive that could not be made of a mounted path.
  for (const std::string& line :
       yvo::testing::unexpectedErrors(*game_, {"ERR: Could not create archive for: "})) {
    ADD_FAILURE() << line;
  }
}

// Steps 2 to 7 in one launch: the cards close and the day runs; Esc and a window taking the
// keyboard each hold it under the in-game menu; the developer keys win the level, whose award
// and results follow and whose progress is stored; Restart brings the level back without cards.
TEST_F(GamePlayDisplayTest,
       TheDayRunsUntilTheDeveloperWinThenRestartBringsTheLevelBackWithoutCards) {
  // The loading bar is the first run's matter: this one starts at the briefing.
  ASSERT_TRUE(waitUntil(
      [&] { return script_.shows(*game_, "HudPanel") && script_.shows(*game_, "BriefingPanel"); },
      300000));
  const auto& points = script_.points();
  int32_t x = 0, y = 0;

  // 2. BackButton closes the briefing; the new-client card that follows has the same panel and
  // closes the same way. Then the day runs: the clock's arrow moves.
  DesignRect clientBack;
  ASSERT_TRUE(layout_->rectOf("scenes/GameNewClientScene.zscn", "Scene/BackButton", clientBack));
  for (const DesignRect& back : {points.at("BriefingBack").rect, clientBack}) {
    EndToEndScript::toScreen(*game_, back.centreX(), back.centreY(), x, y);
    waitUntil([&] { return script_.shows(*game_, "BriefingPanel"); }, 30000);
    game_->click(x, y);
    RealGame::sleepMs(1500);
  }
  ASSERT_TRUE(waitUntil([&] { return !script_.shows(*game_, "BriefingPanel"); }, 30000));
  DesignRect clock;
  ASSERT_TRUE(layout_->rectOf("scenes/GamePlayScene.zscn", "Scene/GameMenu/Time", clock));
  const int32_t cx = static_cast<int32_t>(clock.x), cy = static_cast<int32_t>(clock.y);
  const ScreenColor before = game_->meanColor(cx, cy, 72, 72);
  RealGame::sleepMs(2000);
  game_->saveScreen(shots_ + "/level-running.png");
  // The level's number and first goal as the HUD writes them, to know the level again.
  const ScreenColor levelText = hudMean(kLevelText), goalText = hudMean(kGoalText);
  // The arrow turns a few degrees in two seconds; a frame held back under load may show it
  // later, but it must move.
  EXPECT_TRUE(
      waitUntil([&] { return !closeTo(before, game_->meanColor(cx, cy, 72, 72), 0); }, 30000));

  // 3. Esc opens the in-game menu and the clock stands still; Resume continues.
  game_->key("Escape");
  ASSERT_TRUE(waitUntil([&] { return menuShows(); }, 30000));
  // The menu is found before its arrival has finished dimming the club: the clock's place
  // settles first, then holds.
  EXPECT_TRUE(yvo::testing::waitUntilStill(*game_, clock, 30000));
  const ScreenColor held = game_->meanColor(cx, cy, 72, 72);
  RealGame::sleepMs(1000);
  EXPECT_TRUE(closeTo(held, game_->meanColor(cx, cy, 72, 72), 0));
  game_->saveScreen(shots_ + "/in-game-menu.png");
  ASSERT_TRUE(yvo::testing::clickNode(*game_, *layout_, kMenuScene, "Scene/ResumeButton"));
  ASSERT_TRUE(waitUntil([&] { return !menuShows(); }, 30000));
  const ScreenColor resumed = game_->meanColor(cx, cy, 72, 72);
  RealGame::sleepMs(2000);
  EXPECT_FALSE(closeTo(resumed, game_->meanColor(cx, cy, 72, 72), 0));

  // 4. Another program's window takes the keyboard: the game opens the in-game menu by itself.
  const std::string other = yvo::testing::openFocusedWindow(*game_, RealGame::kStartMs);
  ASSERT_FALSE(other.empty());
  EXPECT_TRUE(game_->waitForLog("INF: Application deactivated.", RealGame::kStartMs));
  EXPECT_TRUE(waitUntil([&] { return menuShows(); }, 30000));
  game_->saveScreen(shots_ + "/focus-lost.png");
  ASSERT_TRUE(yvo::testing::closeFocusedWindow(*game_, other, RealGame::kStartMs));
  EXPECT_TRUE(menuShows());
  // As after Esc, Resume takes a click only once the menu has arrived: on a loaded machine its
  // arrival can outlast the other window.
  EXPECT_TRUE(yvo::testing::waitUntilStill(*game_, clock, 30000));
  ASSERT_TRUE(yvo::testing::clickNode(*game_, *layout_, kMenuScene, "Scene/ResumeButton"));
  ASSERT_TRUE(waitUntil([&] { return !menuShows(); }, 30000));

  // 5. Debug mode, then "E" lifts the money past the last medal's target: the medal bar fills
  // with its second picture.
  DesignRect bar;
  ASSERT_TRUE(layout_->rectOf("scenes/GamePlayScene.zscn", "Scene/GameMenu/RankStarNode", bar));
  game_->type("wolfdawn");
  game_->key("e");
  ScreenColor seen, wanted;
  const bool filled = waitUntil(
      [&] {
        std::vector<ScreenColor> screen;
        return game_->readScreen(screen) &&
               yvo::testing::regionShowsPicture(
                   *game_, *layout_, screen, "scenes/images/Game/RankBarFill.png", bar.x, bar.y,
                   kBarInset, kBarInset, static_cast<int32_t>(bar.width) - 2 * kBarInset,
                   static_cast<int32_t>(bar.height) - 2 * kBarInset, kTolerance, nullptr, seen,
                   wanted);
      },
      30000);
  game_->saveScreen(shots_ + "/medal-bar-full.png");
  EXPECT_TRUE(filled) << colourText(seen) << " against " << colourText(wanted);

  // End wins the level. The profile came with award 15 one level short of its ten levels
  // without a lost client: its pop-up opens first, over no results.
  game_->key("End");
  const bool ended = waitUntil([&] { return awardShows(kAwardPicture) || resultsShow(); }, 30000);
  RealGame::sleepMs(1000);
  game_->saveScreen(shots_ + "/award.png");
  ASSERT_TRUE(ended);
  EXPECT_TRUE(awardShows(kAwardPicture));
  EXPECT_FALSE(resultsShow());
  const std::string profiles = yvo::testing::profileText(*game_);
  EXPECT_EQ(yvo::testing::profileValue(profiles, "Tester", "LevelIndex"), "2");
  EXPECT_EQ(yvo::testing::profileValue(profiles, "Tester", "MaxUnlockedLevelIndex"), "1");
  EXPECT_EQ(yvo::testing::profileValue(profiles, "Tester", "LastCompletedLevelIndex"), "1");
  const std::string stats = yvo::testing::profileValue(profiles, "Tester", "Level1Stats");
  EXPECT_EQ(std::count(stats.begin(), stats.end(), ';'), 2) << stats;
  // The award's count reached its ten.
  std::vector<std::string> progress(1);
  for (char c : yvo::testing::profileValue(profiles, "Tester", "AchievementsProgress")) {
    if (c == ';') {
      progress.emplace_back();
    } else {
      progress.back().push_back(c);
    }
  }
  ASSERT_GT(progress.size(), 14u);
  EXPECT_EQ(progress[14], "10");
  ASSERT_TRUE(
      yvo::testing::clickNode(*game_, *layout_, "scenes/NewAwardScene.zscn", "Scene/BackButton"));
  const bool results = waitUntil([&] { return resultsShow(); }, 30000);
  RealGame::sleepMs(1500);
  game_->saveScreen(shots_ + "/results.png");
  ASSERT_TRUE(results);

  // 6. Restart: the loading scene, then the level again with no card over it.
  ASSERT_TRUE(yvo::testing::clickNode(*game_, *layout_, "scenes/LevelCompletedScene.zscn",
                                      "Scene/RestartButton"));
  ASSERT_TRUE(waitUntil([&] { return !resultsShow(); }, 30000));
  ASSERT_TRUE(waitUntil([&] { return hudShowsUndimmed(); }, 30000));
  DesignRect card;
  ASSERT_TRUE(layout_->rectOf("scenes/BriefingScene.zscn", "Scene/Panel", card));
  int32_t left = 0, top = 0, width = 0, height = 0;
  yvo::testing::toScreenRect(*game_, card, left, top, width, height);
  // The HUD can stand undimmed while the club below it still fades in: the club's look is taken
  // once two readings agree, watching for the card meanwhile too.
  bool cardSeen = false;
  ScreenColor club = game_->meanColor(left, top, width, height);
  waitUntil(
      [&] {
        cardSeen = cardSeen || script_.shows(*game_, "BriefingPanel");
        RealGame::sleepMs(100);
        const ScreenColor now = game_->meanColor(left, top, width, height);
        const bool settled = closeTo(club, now, kTolerance);
        club = now;
        return settled;
      },
      30000);
  const uint64_t until = RealGame::nowMs() + 1000;
  while (RealGame::nowMs() < until) {
    cardSeen = cardSeen || script_.shows(*game_, "BriefingPanel");
    RealGame::sleepMs(20);
  }
  game_->saveScreen(shots_ + "/restarted.png");
  EXPECT_FALSE(cardSeen);
  EXPECT_TRUE(closeTo(club, game_->meanColor(left, top, width, height), kTolerance))
      << colourText(club) << " then " << colourText(game_->meanColor(left, top, width, height));
  EXPECT_TRUE(hudShowsUndimmed());
  // The level played again, not the next one the win unlocked.
  EXPECT_TRUE(closeTo(levelText, hudMean(kLevelText), 2));
  EXPECT_TRUE(closeTo(goalText, hudMean(kGoalText), 2));

  // 7. No error after start-up but the archive a mounted path cannot be made into.
  for (const std::string& line :
       yvo::testing::unexpectedErrors(*game_, {"ERR: Could not create archive for: "})) {
    ADD_FAILURE() << line;
  }
}

// The level screen held still under the in-game menu, drawn by each driver in turn (debug
// mode's "d" goes from Direct3D 9 to OpenGL, Direct3D 8 and back): the HUD (the clock, the medal
// bar, the orange strip to both its ends) and the club with a client and her patience ring agree
// within 2 levels per channel at every pixel that did not change between the two Direct3D 9
// readings opening and closing the cycle.
TEST_F(GamePlayDisplayTest, EveryDriverDrawsTheHeldLevelScreenAlike) {
  ASSERT_TRUE(waitUntil(
      [&] { return script_.shows(*game_, "HudPanel") && script_.shows(*game_, "BriefingPanel"); },
      300000));
  // The briefing and the new client's card close; the day runs until the client stands in
  // the club with her ring, then Esc holds it.
  DesignRect clientBack;
  ASSERT_TRUE(layout_->rectOf("scenes/GameNewClientScene.zscn", "Scene/BackButton", clientBack));
  int32_t x = 0, y = 0;
  for (const DesignRect& back : {script_.points().at("BriefingBack").rect, clientBack}) {
    EndToEndScript::toScreen(*game_, back.centreX(), back.centreY(), x, y);
    waitUntil([&] { return script_.shows(*game_, "BriefingPanel"); }, 30000);
    game_->click(x, y);
    RealGame::sleepMs(1500);
  }
  ASSERT_TRUE(waitUntil([&] { return !script_.shows(*game_, "BriefingPanel"); }, 30000));
  RealGame::sleepMs(3000);
  game_->key("Escape");
  ASSERT_TRUE(waitUntil([&] { return menuShows(); }, 30000));
  // The pointer rests off every button, and the same in every reading.
  game_->xdotool({"mousemove", "1", "766"});
  DesignRect hud;
  ASSERT_TRUE(layout_->rectOf("scenes/GamePlayScene.zscn", "Scene/GameMenu/Panel", hud));
  const char* const names[] = {"direct3d9", "opengl", "direct3d8", "direct3d9-again"};
  // Each driver's screen read three times: what changes between them (an idle loop going on
  // under the menu) is left out of the comparison. A loaded machine may hold one frame for
  // seconds: each reading after the first waits for a frame that differs from the one before,
  // and takes the same screen again only when none came for 3 s.
  std::vector<std::vector<std::vector<ScreenColor>>> readings;
  const auto read = [&] {
    RealGame::sleepMs(1500);
    ASSERT_TRUE(yvo::testing::waitUntilStill(*game_, hud, 30000));
    readings.emplace_back(3);
    std::vector<std::vector<ScreenColor>>& driver = readings.back();
    ASSERT_TRUE(game_->readScreen(driver[0]));
    for (size_t i = 1; i < driver.size(); ++i) {
      waitUntil([&] { return game_->readScreen(driver[i]) && driver[i] != driver[i - 1]; }, 3000);
      ASSERT_TRUE(game_->readScreen(driver[i]));
    }
  };
  read();
  ASSERT_FALSE(HasFatalFailure());
  game_->type("wolfdawn");
  for (const char* renderer : {"OpenGL", "Direct3D 8.1", "Direct3D 9.0"}) {
    SCOPED_TRACE(renderer);
    const std::string line = std::string("INF: Using renderer: ") + renderer;
    const auto count = [&] {
      const std::vector<std::string> lines = game_->logLines();
      return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.compare(0, line.size(), line) == 0;
      });
    };
    const auto before = count();
    game_->key("d");
    ASSERT_TRUE(waitUntil([&] { return count() > before; }, 60000));
    read();
    ASSERT_FALSE(HasFatalFailure());
  }
  for (size_t i = 0; i < readings.size(); ++i) {
    game_->savePixels(readings[i][0], shots_ + "/held-" + names[i] + ".png");
  }

  // The strip runs flat to both ends in every reading.
  DesignRect rim;
  ASSERT_TRUE(layout_->rectOf("scenes/GamePlayScene.zscn", "Scene/GameMenu/Rim", rim));
  int32_t left = 0, top = 0, width = 0, height = 0;
  yvo::testing::toScreenRect(*game_, rim, left, top, width, height);
  for (size_t i = 0; i < readings.size(); ++i) {
    const std::vector<ScreenColor>& reading = readings[i][0];
    const ScreenColor middle = game_->pixel(reading, left + width / 2, top + height / 2);
    for (int32_t end : {left, left + width - 1}) {
      const ScreenColor seen = game_->pixel(reading, end, top + height / 2);
      EXPECT_TRUE(closeTo(seen, middle, 2))
          << names[i] << " at x " << end << ": " << colourText(seen) << " against "
          << colourText(middle);
    }
  }

  // What moved: between the readings of one driver, or between the first driver's and its own
  // after the cycle. The held day does not move, and every driver draws one scene the same to
  // the bit, so any change between readings is an animation of the screen itself that had not
  // settled yet.
  const std::vector<ScreenColor>& first = readings.front()[0];
  std::vector<bool> moving(first.size(), false);
  for (size_t i = 0; i < first.size(); ++i) {
    for (const auto& driver : readings) {
      for (const std::vector<ScreenColor>& reading : driver) {
        moving[i] = moving[i] || reading[i] != driver[0][i];
      }
    }
    moving[i] = moving[i] || readings.back()[0][i] != first[i];
  }
  // An animation's soft edge can happen to hold over one driver's readings and not another's:
  // the pixels around what moved count as moving too.
  const int32_t screenWidth = game_->width();
  const int32_t screenHeight = static_cast<int32_t>(first.size()) / screenWidth;
  std::vector<bool> nearMoving(moving);
  for (int32_t y = 0; y < screenHeight; ++y) {
    for (int32_t x = 0; x < screenWidth; ++x) {
      if (!moving[static_cast<size_t>(y * screenWidth + x)]) continue;
      for (int32_t ny = std::max(0, y - 2); ny <= std::min(screenHeight - 1, y + 2); ++ny) {
        for (int32_t nx = std::max(0, x - 2); nx <= std::min(screenWidth - 1, x + 2); ++nx) {
          nearMoving[static_cast<size_t>(ny * screenWidth + nx)] = true;
        }
      }
    }
  }
  moving.swap(nearMoving);
  // Every pixel that held agrees between the drivers.
  std::vector<ScreenColor> difference(first.size());
  for (size_t d = 1; d + 1 < readings.size(); ++d) {
    size_t differing = 0;
    std::string where;
    for (size_t i = 0; i < first.size(); ++i) {
      if (moving[i]) {
        difference[i] = {0, 0, 128};
      } else if (!closeTo(readings[d][0][i], first[i], 2)) {
        if (++differing <= 5) {
          where += " (" + std::to_string(i % static_cast<size_t>(screenWidth)) + ", " +
                   std::to_string(i / static_cast<size_t>(screenWidth)) + ") " +
                   colourText(readings[d][0][i]) + " for " + colourText(first[i]);
        }
        difference[i] = {255, 255, 255};
      }
    }
    EXPECT_EQ(differing, 0u) << names[d] << " against Direct3D 9, at" << where;
  }
  // Most of the screen held: the comparison covered it.
  const size_t moved = static_cast<size_t>(std::count(moving.begin(), moving.end(), true));
  EXPECT_LT(moved, first.size() / 20);
  game_->savePixels(difference, shots_ + "/held-difference.png");
}

}  // namespace gameplay_display
}  // namespace plimova
