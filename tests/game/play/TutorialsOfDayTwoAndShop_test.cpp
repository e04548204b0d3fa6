// The first two days' tutorials and the first shop's, as the game runs them over the built content:
// a player who does with the mouse what each hint says reaches the end of each, and a click the
// hint does not ask for leaves it where it is.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/device/profiles/CProfile.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneNode.h"
#include "engine/widgets/TextNode.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/play/GGameBriefingScene.h"
#include "game/play/GGameNewClientScene.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GGameShopScene.h"
#include "game/tutorial/GTutorialController.h"
#include "game/tutorial/GTutorialHint.h"
#include "game/tutorial/GTutorialScript.h"
#include "tests/game/play/TutorialGameRig.h"
#include "tests/support/TextBoxCheck.h"

namespace plimova {
namespace day_two_and_shop_tutorials {
namespace {

using testing::TutorialGameRig;

constexpr int32_t kLoadingFrames = TutorialGameRig::kLoadingFrames;
// Game time a hint may take to come: a dance, a walk to the shelf and back.
constexpr uint32_t kHintWaitMs = 30000;

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

// What the player does once the hint shows: a click, or a drag from one point to another.
struct Step {
  int32_t hint;
  const char* text;
  Point at;
  Point dragTo;  // x < 0: a click at `at`
  Point wrong;   // x < 0: none; else a click there first, which the hint must ignore
};

constexpr Point kNone{-1, -1};

// The game from its menu to a level's first screen with tutorials on: the shop before it, or
// its day once the cards are read.
class TutorialGame : public TutorialGameRig {
 public:
  bool open(int32_t levelIndex) {
    if (!openWithPlayer()) return false;
    player()->setBool("ShowTutorialOn", true);
    for (int32_t earlier = 1; earlier < levelIndex; ++earlier)
      player()->setString(("Level" + std::to_string(earlier) + "Stats").c_str(), "3000;90000;30");
    player()->setInt("LevelIndex", levelIndex);
    if (!top()->showModalFromFile(u"scenes/LoadingLevelScene.zscn", false, -1, -1)) {
      ADD_FAILURE() << "no loading scene";
      return false;
    }
    for (int32_t i = 0; i < kLoadingFrames && !shop() && !play(); ++i) frame();
    // The cards over the day close on their button, as the player clicks it.
    for (int32_t i = 0; i < kLoadingFrames && play() && !dayTutorialRuns(); ++i) {
      yvo::SceneNode* card = top();
      if (auto* newClient = yvo::kind_cast<GGameNewClientScene>(card)) {
        if (GClientNode* copy = newClient->getClientCopy()) cardColor_ = copy->getColor();
      }
      if (yvo::kind_cast<GGameBriefingScene>(card) || yvo::kind_cast<GGameNewClientScene>(card)) {
        yvo::BaseNode* back = card->findChildByName(yvo::NameRegistry::intern("BackButton"), -1);
        if (back) {
          yvo::CEventNodeClickFinishedNotify clicked(back);
          card->onEvent(&clicked);
        }
      }
      frame();
    }
    frames(15);
    if (!tutorial()) ADD_FAILURE() << "no tutorial runs before level " << levelIndex;
    return tutorial() != nullptr;
  }

  // The colour the new dancer's card showed her in, -1 when no card came.
  int32_t cardColor() const { return cardColor_; }

  // The day's tutorial starts once the player has read the cards.
  bool dayTutorialRuns() const {
    GGameLevelScene* level = play() ? play()->getLevelScene() : nullptr;
    return level && level->isTutorialActive();
  }
  GGamePlayScene* play() const {
    if (!play_) play_ = yvo::kind_cast<GGamePlayScene>(top());
    return play_;
  }
  GTutorialController* tutorial() const {
    if (GGameShopScene* scene = shop()) return scene->getTutorial();
    GGamePlayScene* scene = play();
    return scene && !scene->getTutorials().empty() ? scene->getTutorials()[0].get() : nullptr;
  }
  int32_t hint() const { return tutorial() ? tutorial()->getHintIndex() : -1; }
  // The window the hint shows: the one with a picture for a hint with one, else the heroine's.
  yvo::BaseNode* shownWindow() const {
    GTutorialController* running = tutorial();
    GTutorialScript* script = running ? running->getScript() : nullptr;
    const int32_t index = hint();
    if (!script || index < 0 || static_cast<uint32_t>(index) >= script->hints.size())
      return nullptr;
    return script->hints[static_cast<uint32_t>(index)]->image.empty() ? running->getWindow()
                                                                      : running->getIconWindow();
  }
  // The text of the window the hint shows, once that window is up.
  std::string shownText() const {
    GTutorialController* running = tutorial();
    if (!running) return std::string();
    yvo::BaseNode* window = shownWindow();
    yvo::TextNode* text =
        window == running->getIconWindow() ? running->getIconText() : running->getWindowText();
    if (!window || !window->isVisible() || !text) return std::string();
    return testing::tutorialText(text->getText());
  }
  // The state of the day's client of the name, -1 when she is not in the club.
  int32_t clientState(const char* name) const {
    GGameLevelScene* level = play() ? play()->getLevelScene() : nullptr;
    yvo::BaseNode* characters = level ? level->getCharactersNode() : nullptr;
    const int32_t id = yvo::NameRegistry::intern(yvo::String(name));
    for (uint32_t i = 0; characters && i < characters->getChildCount(); ++i) {
      auto* client = yvo::kind_cast<GClientNode>(characters->getChild(i));
      if (client && client->getName() == id) return client->getState();
    }
    return -1;
  }

  using TutorialGameRig::clickAt;
  using TutorialGameRig::drag;
  void clickAt(Point at) { clickAt(at.x, at.y); }
  void drag(Point from, Point to) { drag(from.x, from.y, to.x, to.y); }

 private:
  mutable GGamePlayScene* play_ = nullptr;
  int32_t cardColor_ = -1;
};

struct TutorialCase {
  const char* file;
  int32_t level;
  std::vector<Step> steps;
};

// Where the player finds things: the club's floor plan and the shop's panels.
constexpr Point kReadOn{512, 330};
constexpr Point kQueueFirst{82, 700};
constexpr Point kRedPad{600, 470};
constexpr Point kRedPadDancer{602, 414};
constexpr Point kTowelShelf{150, 270};
constexpr Point kWaterBar{880, 270};
constexpr Point kWaterBarFront{880, 270};
constexpr Point kBluePad{420, 470};
constexpr Point kBluePadDancer{422, 414};
constexpr Point kFirstCard{286, 710};
constexpr Point kPlayButton{908, 728};

const std::vector<TutorialCase>& cases() {
  static const std::vector<TutorialCase> all = {
      // The first day's, for its words: each stays inside its window.
      {"Level1",
       1,
       {
           {0, "%Tutorial_L1_Welcome%", kReadOn, kNone, kNone},
           {2, "%Tutorial_L1_FirstClient%", kQueueFirst, kBluePad, kNone},
           {3, "%Tutorial_L1_StartDance%", kBluePad, kNone, kNone},
           {5, "%Tutorial_L1_Pay%", kBluePadDancer, kNone, kNone},
           {6, "%Tutorial_L1_Hearts%", kReadOn, kNone, kNone},
           {7, "%Tutorial_L1_Goal%", kReadOn, kNone, kNone},
       }},
      {"Level2",
       2,
       {
           {0, "%Tutorial_L2_Welcome%", kReadOn, kNone, kNone},
           {2, "%Tutorial_L2_FirstClient%", kQueueFirst, kRedPad, kNone},
           {3, "%Tutorial_L1_StartDance%", kRedPad, kNone, kNone},
           // The bar is no towel.
           {5, "%Tutorial_L2_Towel%", kTowelShelf, kNone, kWaterBar},
           {6, "%Tutorial_L2_Give%", kRedPadDancer, kNone, kBluePad},
           // Danced out, he waits on the pad for the bar.
           {8, "%Tutorial_L2_Water%", kRedPadDancer, kWaterBarFront, kNone},
           {9, "%Tutorial_L2_Go%", kReadOn, kNone, kNone},
       }},
      {"ShopLevel3",
       3,
       {
           {0, "%Shop_Tutorial_Budget%", kReadOn, kNone, kNone},
           // Play before a purchase keeps the player in the shop.
           {1, "%Shop_Tutorial_Buy%", kFirstCard, kNone, kPlayButton},
           {2, "%Shop_Tutorial_Continue%", kPlayButton, kNone, kNone},
       }},
  };
  return all;
}

TEST(TutorialsOfDayTwoAndShop, APlayerWhoDoesWhatEachHintSaysReachesTheEnd) {
  for (const TutorialCase& c : cases()) {
    SCOPED_TRACE(c.file);
    TutorialGame game;
    ASSERT_TRUE(game.open(c.level));
    ASSERT_NE(game.tutorial()->getScript(), nullptr);
    GGameShopScene* shop = game.shop();
    const int32_t money = shop ? shop->getMoney() : 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE("hint " + std::to_string(step.hint));
      ASSERT_TRUE(game.runUntil(
          [&] { return game.hint() == step.hint && !game.shownText().empty(); }, kHintWaitMs))
          << "at hint " << game.hint();
      EXPECT_EQ(game.shownText(), step.text);
      // Drawn in full, its words stay inside the window's panel.
      game.frames(15);
      const auto faults = yvo::testing::TextBoxCheck(1024, 768).check(game.shownWindow());
      EXPECT_TRUE(faults.empty()) << yvo::testing::TextBoxCheck::describe(c.file, faults);
      if (step.wrong.x >= 0) {
        game.clickAt(step.wrong);
        game.frames(20);
        ASSERT_EQ(game.hint(), step.hint) << "a click the hint does not ask for moved it on";
      }
      if (step.dragTo.x >= 0) {
        game.drag(step.at, step.dragTo);
      } else {
        game.clickAt(step.at);
      }
    }
    ASSERT_TRUE(game.runUntil([&] { return game.tutorial() == nullptr; }, kHintWaitMs))
        << "still at hint " << game.hint();
    if (c.level == 1) {
      // Paid, the first dancer has gone; the day runs on by itself.
      EXPECT_FALSE(game.play()->getLevelScene()->isTutorialActive());
    } else if (shop) {
      // The card bought, seen once, and the day begins.
      EXPECT_LT(shop->getMoney(), money);
      EXPECT_TRUE(game.player()->getBool("ShownTutorialShopLevel3"));
      EXPECT_NE(game.play(), nullptr);
    } else {
      // Given her towel and her water, the jogger waits to pay.
      EXPECT_TRUE(game.runUntil([&] { return game.clientState("1") == kClientCheckingOut; }, 20000))
          << "the jogger is in state " << game.clientState("1");
      // The day is the level's own again: the next dancers come by themselves.
      GGameLevelScene* level = game.play()->getLevelScene();
      EXPECT_FALSE(level->isTutorialActive());
      EXPECT_TRUE(game.runUntil([&] { return level->getWaves()[1].spawned; }, 10000));
    }
  }
}

// The card that brings in the jogger shows him in a colour joggers arrive in that day.
TEST(TutorialsOfDayTwoAndShop, TheJoggersCardWearsAColourJoggersArriveIn) {
  TutorialGame game;
  ASSERT_TRUE(game.open(2));
  const LevelConfig* config = game.play()->getLevelScene()->getLevelConfig();
  ASSERT_NE(config, nullptr);
  const int32_t jogger = yvo::NameRegistry::intern("Jogger");
  ASSERT_EQ(config->newClientName, jogger);
  std::set<int32_t> arrivals;
  for (const ClientsQueueEntry& entry : config->clientsQueue) {
    if (entry.client != jogger) continue;
    for (const ClientsQueueMember& member : entry.members) arrivals.insert(member.color);
  }
  ASSERT_FALSE(arrivals.empty());
  EXPECT_EQ(arrivals.count(game.cardColor()), 1u)
      << "card colour " << game.cardColor() << ", joggers arrive in "
      << ::testing::PrintToString(arrivals);
}

}  // namespace
}  // namespace day_two_and_shop_tutorials
}  // namespace plimova
