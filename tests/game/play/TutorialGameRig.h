// The headless game over the built content with a fresh player, run frame by frame and given
// the mouse as the window gives it: what the runs of the tutorials over the real content share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/play/GGameShopScene.h"
#include "platform/FakeClock.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LevelDriver.h"

namespace plimova {
namespace testing {

inline std::string tutorialText(const yvo::WString& text) {
  std::string narrow;
  for (uint32_t i = 0; i < text.size(); ++i) narrow += static_cast<char>(text[i]);
  return narrow;
}

class TutorialGameRig {
 public:
  static constexpr uint32_t kStep = 20;
  static constexpr int32_t kLoadingFrames = 600;

  // Opens the game with a new active player; false (and a failure) without one.
  bool openWithPlayer() {
    if (!game_.open()) return false;
    yvo::CProfileManager* profiles = game_.device()->getProfileManager();
    if (!profiles->addProfile(u"Player") ||
        !profiles->setActiveProfile(profiles->getProfileCount() - 1)) {
      ADD_FAILURE() << "no player";
      return false;
    }
    player_ = profiles->getActiveProfile();
    return true;
  }

  yvo::CProfile* player() const { return player_; }
  GGameShopScene* shop() const { return yvo::kind_cast<GGameShopScene>(top()); }

  // A press and release of the left button, as the window gives them to the game.
  void clickAt(int32_t x, int32_t y) {
    input(ScriptInput::kMove, x, y);
    input(ScriptInput::kDown, x, y);
    frames(2);
    input(ScriptInput::kUp, x, y);
    frames(3);
  }
  // Carries a client from one point to another in ten moves, the player's way: in drag mode a
  // press, the moves and a release; in click mode ("DragViaClick") a click, the moves and a
  // click.
  void drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    const bool clickMode = player_ && player_->getBool("DragViaClick");
    input(ScriptInput::kMove, fromX, fromY);
    input(ScriptInput::kDown, fromX, fromY);
    frames(2);
    if (clickMode) {
      input(ScriptInput::kUp, fromX, fromY);
      frames(3);
    }
    for (int32_t step = 1; step <= 10; ++step) {
      input(ScriptInput::kMove, fromX + (toX - fromX) * step / 10,
            fromY + (toY - fromY) * step / 10);
      frames(1);
    }
    if (clickMode) {
      input(ScriptInput::kDown, toX, toY);
      frames(2);
    }
    input(ScriptInput::kUp, toX, toY);
    frames(3);
  }

  // Runs frames until the condition holds or the time is up; whether it holds.
  template <typename Condition>
  bool runUntil(Condition condition, uint32_t limitMs) {
    for (uint32_t ms = 0; ms < limitMs && !condition(); ms += kStep) frame();
    return condition();
  }
  void frames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) frame();
  }

 protected:
  yvo::SceneNode* top() const { return game_.app().getUiSceneManager()->getTopScene(); }
  void frame() {
    game_.clock().advanceMs(kStep);
    game_.app().runFrame();
  }

 private:
  // The shop holds the club inside its own scene; the day's club is the world's.
  void input(ScriptInput::Kind kind, int32_t x, int32_t y) {
    ScriptInput event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    yvo::SceneManager* manager =
        shop() ? game_.app().getUiSceneManager() : game_.app().getWorldSceneManager();
    deliverInput(*manager, event);
  }

  mutable HeadlessGame game_;
  yvo::CProfile* player_ = nullptr;
};

}  // namespace testing
}  // namespace plimova
