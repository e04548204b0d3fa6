// The tutorials of the upgrades act 1 sells, as the game runs them over the built content: a
// day whose shop sold an upgrade opens on that upgrade's tutorial, a player who does what it
// says (or presses the skip button) reaches its end, and the day then starts afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/profiles/CProfile.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/widgets/TextNode.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/play/GGameBriefingScene.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GGameShopScene.h"
#include "game/play/GLoadingLevelScene.h"
#include "game/play/GShopListNode.h"
#include "game/tutorial/GTutorialClickActions.h"
#include "game/tutorial/GTutorialController.h"
#include "game/tutorial/GTutorialHint.h"
#include "game/tutorial/GTutorialScript.h"
#include "tests/game/play/TutorialGameRig.h"
#include "tests/support/TextBoxCheck.h"

namespace plimova {
namespace upgrade_tutorials {
namespace {

using testing::TutorialGameRig;
using Texts = std::vector<std::string>;

constexpr int32_t kLoadingFrames = TutorialGameRig::kLoadingFrames;

// The game from its menu to a day of the level after its shop, with a player who earned
// plenty on every earlier day of the act.
class UpgradeDay : public TutorialGameRig {
 public:
  bool open(int32_t levelIndex) {
    if (!openWithPlayer()) return false;
    const int32_t firstOfAct = (levelIndex - 1) / 11 * 11 + 1;
    for (int32_t earlier = firstOfAct; earlier < levelIndex; ++earlier) {
      player()->setString(("Level" + std::to_string(earlier) + "Stats").c_str(), "5000;150000;30");
    }
    player()->setInt("LevelIndex", levelIndex);
    // She has been through the first shop's own tutorial, which waits for her clicks.
    player()->setBool("ShownTutorialShopLevel3", true);
    base_ = top();
    if (!base_->showModalFromFile(u"scenes/LoadingLevelScene.zscn", false, -1, -1)) {
      ADD_FAILURE() << "no loading scene";
      return false;
    }
    for (int32_t i = 0; i < kLoadingFrames && !shop(); ++i) frame();
    if (!shop()) ADD_FAILURE() << "no shop for level " << levelIndex;
    frames(15);
    return shop() != nullptr;
  }

  // Buys the offer of the Type, as a click on its card does.
  bool buy(const char* type) {
    GGameShopScene* scene = shop();
    GShopListNode* list = scene ? scene->getItemsList() : nullptr;
    const int32_t wanted = yvo::NameRegistry::intern(yvo::String(type));
    for (int32_t i = 0; list && i < list->getItemCount(); ++i) {
      GShopOffer* offer = scene->offerAt(i);
      if (!offer || !offer->next || offer->next->type != wanted) continue;
      const int32_t money = scene->getMoney();
      GEventShopItemClicked clicked(i);
      scene->onEvent(&clicked);
      frames(2);
      return scene->getMoney() < money;
    }
    ADD_FAILURE() << "the shop offers no " << type;
    return false;
  }

  // Leaves the shop for the day; the play scene on top.
  GGamePlayScene* startDay() {
    GGameShopScene* scene = shop();
    if (!scene || !scene->getContinueButton()) return nullptr;
    click(scene, scene->getContinueButton());
    for (int32_t i = 0; i < kLoadingFrames && !play_; ++i) {
      play_ = yvo::kind_cast<GGamePlayScene>(top());
      if (!play_) frame();
    }
    frames(30);
    return play_;
  }

  // The day's scene, also while a card covers it.
  GGamePlayScene* play() const { return play_; }
  GGameLevelScene* level() const { return play() ? play()->getLevelScene() : nullptr; }
  GTutorialController* tutorial() const {
    GGamePlayScene* scene = play();
    return scene && !scene->getTutorials().empty() ? scene->getTutorials()[0].get() : nullptr;
  }
  int32_t hint() const { return tutorial() ? tutorial()->getHintIndex() : -1; }
  std::string text() const {
    yvo::TextNode* node = tutorial() ? tutorial()->getWindowText() : nullptr;
    return node ? testing::tutorialText(node->getText()) : std::string();
  }
  // Drawn in full, the shown hint's words stay inside its window's panel.
  void expectTextInItsWindow() {
    frames(15);
    yvo::BaseNode* window = tutorial() ? tutorial()->getWindow() : nullptr;
    ASSERT_NE(window, nullptr);
    const auto faults = yvo::testing::TextBoxCheck(1024, 768).check(window);
    EXPECT_TRUE(faults.empty()) << yvo::testing::TextBoxCheck::describe(text(), faults);
  }
  // The first text of each waiting tutorial, the running one first.
  Texts tutorialTexts() const {
    Texts texts;
    if (!play()) return texts;
    for (const auto& controller : play()->getTutorials()) {
      GTutorialScript* script = controller->getScript();
      texts.push_back(script && !script->hints.empty()
                          ? testing::tutorialText(script->hints[0]->text)
                          : std::string());
    }
    return texts;
  }
  // Clients walking, waiting or served in the club.
  int32_t clientsInClub() const {
    yvo::BaseNode* characters = level() ? level()->getCharactersNode() : nullptr;
    int32_t count = 0;
    for (uint32_t i = 0; characters && i < characters->getChildCount(); ++i) {
      if (yvo::kind_cast<GClientNode>(characters->getChild(i))) ++count;
    }
    return count;
  }
  // Whether the heroine holds something.
  bool heroineCarries() const {
    GHeroNode* hero = level() ? level()->getHero() : nullptr;
    if (!hero) return false;
    for (int32_t hand : hero->getHands()) {
      if (hand != -1) return true;
    }
    return false;
  }
  bool briefingOnTop() const { return yvo::kind_cast<GGameBriefingScene>(top()) != nullptr; }

  void skip() { click(play(), play()->getSkipTutorialButton()); }

 private:
  static void click(yvo::SceneNode* scene, yvo::BaseNode* control) {
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(control, nullptr);
    yvo::CEventNodeClickFinishedNotify notify(control);
    scene->onEvent(&notify);
  }

  yvo::SceneNode* base_ = nullptr;
  GGamePlayScene* play_ = nullptr;
};

// Every upgrade act 1's shop announces has its tutorial, which the day bought for runs before
// anything else, the last bought first; each is marked seen at once.
TEST(UpgradeTutorials, ADayAfterAPurchaseInActOneOpensOnItsTutorials) {
  const struct {
    int32_t level;
    std::vector<const char*> bought;
    Texts expected;
  } cases[] = {
      {3, {"WaterBar2", "TowelShelf2"}, {"%Tutorial_Up_TowelShelf2%", "%Tutorial_Up_WaterBar2%"}},
      {4, {"DancePad1"}, {"%Tutorial_Up_DancePad%"}},
      {5, {"Hero2"}, {"%Tutorial_Up_Hero2%"}},
      // The better steps come after the ones before them, in the same shop.
      {8,
       {"WaterBar2", "WaterBar3", "TowelShelf2", "TowelShelf3"},
       {"%Tutorial_Up_TowelShelf3%", "%Tutorial_Up_TowelShelf2%", "%Tutorial_Up_WaterBar3%",
        "%Tutorial_Up_WaterBar2%"}},
      {10, {"Hero2", "Hero3"}, {"%Tutorial_Up_Hero3%", "%Tutorial_Up_Hero2%"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    UpgradeDay day;
    ASSERT_TRUE(day.open(c.level));
    for (const char* type : c.bought) ASSERT_TRUE(day.buy(type)) << type;
    ASSERT_NE(day.startDay(), nullptr);
    EXPECT_EQ(day.tutorialTexts(), c.expected);
    for (const char* type : c.bought) {
      EXPECT_TRUE(day.player()->getBool((std::string("ShownTutorial") + type).c_str())) << type;
    }
    // The club runs under the first one, its window up with the heroine, no card over it.
    ASSERT_NE(day.tutorial(), nullptr);
    EXPECT_EQ(day.text(), c.expected.front());
    EXPECT_TRUE(day.tutorial()->getWindow()->isVisible());
    EXPECT_TRUE(day.tutorial()->getHeroine()->isVisible());
    EXPECT_TRUE(day.level()->isTutorialActive());
    EXPECT_FALSE(day.briefingOnTop());
    EXPECT_TRUE(day.play()->getSkipTutorialButton()->isVisible());
  }
}

// The towel shelf's tutorial as a player follows it with the mouse: a click to read on, a click
// on the shelf (the heroine goes for a towel), a click to close; then the fade and a fresh day,
// on which the next bought upgrade's tutorial runs: the water bar's, a click to read on and one
// to close after the words on its refill.
TEST(UpgradeTutorials, APlayerFollowsThePlaceTutorialWithTheMouseAndTheDayStartsAfresh) {
  UpgradeDay day;
  ASSERT_TRUE(day.open(3));
  ASSERT_TRUE(day.buy("WaterBar2"));
  ASSERT_TRUE(day.buy("TowelShelf2"));
  ASSERT_NE(day.startDay(), nullptr);
  // The shelf was bought last and shows first: its window asks for a click to read on.
  ASSERT_EQ(day.text(), "%Tutorial_Up_TowelShelf2%");
  day.expectTextInItsWindow();
  EXPECT_EQ(day.tutorial()->getArrowLayer()->getChildCount(), 1u);
  day.frames(50);
  EXPECT_EQ(day.hint(), 0);
  // The day is held while the player reads.
  const int32_t held = day.level()->getDayClock();
  day.frames(50);
  EXPECT_EQ(day.level()->getDayClock(), held);
  day.clickAt(512, 300);
  ASSERT_TRUE(day.runUntil([&] { return day.hint() == 1; }, 1000));
  EXPECT_EQ(day.text(), "%Tutorial_Up_TryShelf%");
  day.expectTextInItsWindow();
  // A click anywhere else does not count; one on the shelf does.
  day.clickAt(600, 300);
  day.frames(20);
  EXPECT_EQ(day.hint(), 1);
  day.clickAt(150, 270);
  ASSERT_TRUE(day.runUntil([&] { return day.hint() == 2; }, 1000));
  EXPECT_EQ(day.text(), "%Tutorial_Up_Done%");
  // The heroine went for a towel on that click, and the day ran meanwhile.
  EXPECT_GT(day.level()->getDayClock(), held);
  const int32_t before = day.level()->getDayClock();
  day.frames(100);
  ASSERT_NE(day.level()->getHero(), nullptr);
  EXPECT_TRUE(day.heroineCarries());
  day.clickAt(512, 300);
  ASSERT_TRUE(day.runUntil([&] { return day.play()->isRestartPending(); }, 1000));
  // Faded to black, the day begins again, and the bar's tutorial runs on it.
  ASSERT_TRUE(day.runUntil([&] { return !day.play()->isRestartPending(); }, 5000));
  EXPECT_LT(day.level()->getDayClock(), before);
  EXPECT_FALSE(day.heroineCarries());
  EXPECT_EQ(day.tutorialTexts(), Texts{"%Tutorial_Up_WaterBar2%"});
  day.frames(30);
  EXPECT_EQ(day.text(), "%Tutorial_Up_WaterBar2%");
  day.expectTextInItsWindow();

  day.clickAt(512, 300);
  ASSERT_TRUE(day.runUntil([&] { return day.hint() == 1; }, 1000));
  EXPECT_EQ(day.text(), "%Tutorial_Up_BarRefill%");
  day.expectTextInItsWindow();
  day.frames(50);
  day.clickAt(512, 300);
  // The last one over, the fresh day begins with the level's own briefing.
  ASSERT_TRUE(day.runUntil([&] { return day.briefingOnTop(); }, 8000));
  EXPECT_TRUE(day.play()->getTutorials().empty());
  EXPECT_FALSE(day.level()->isTutorialActive());
  EXPECT_FALSE(day.heroineCarries());
}

// The bar is full on the fresh day its tutorials run on, and a click on a stocked bar sends the
// heroine for a bottle, not to refill it: no hint of theirs waits for a press on the bar while
// it is stocked. A player who answers every hint with a click on the bar reads through both to
// the day, and the heroine never sets off for the bar meanwhile.
TEST(UpgradeTutorials, NoBarHintAsksForAPressTheFullBarCannotAnswer) {
  UpgradeDay day;
  ASSERT_TRUE(day.open(8));
  ASSERT_TRUE(day.buy("WaterBar2"));
  ASSERT_TRUE(day.buy("WaterBar3"));
  ASSERT_NE(day.startDay(), nullptr);
  ASSERT_EQ(day.tutorialTexts(), (Texts{"%Tutorial_Up_WaterBar3%", "%Tutorial_Up_WaterBar2%"}));
  const int32_t barName = yvo::NameRegistry::intern(yvo::String("WaterBar"));
  // The places and the heroine are made afresh with each day.
  const auto findBar = [&]() -> GLocationNode* {
    for (GLocationNode* place : day.level()->getLocations()) {
      if (place->getName() == barName) return place;
    }
    return nullptr;
  };
  // A hint is up when no fade is pending and the running tutorial's window shows.
  const auto hintUp = [&] {
    return !day.play()->isRestartPending() && day.tutorial() &&
           day.tutorial()->getWindow()->isVisible();
  };
  Texts read;
  for (int32_t clicks = 0; clicks < 8 && !day.briefingOnTop(); ++clicks) {
    ASSERT_TRUE(day.runUntil([&] { return day.briefingOnTop() || hintUp(); }, 8000));
    if (day.briefingOnTop()) break;
    const size_t waiting = day.play()->getTutorials().size();
    const int32_t index = day.hint();
    read.push_back(day.text());
    GLocationNode* bar = findBar();
    ASSERT_NE(bar, nullptr);
    GTutorialHint* hint = day.tutorial()->getScript()->hints[index].get();
    for (uint32_t i = 0; i < hint->actions.size(); ++i) {
      auto* press = dynamic_cast<GTutorialActionControlPress*>(hint->actions[i].get());
      if (!press) continue;
      const yvo::Array<int32_t>& names = press->getNames();
      if (std::find(names.begin(), names.end(), barName) == names.end()) continue;
      EXPECT_EQ(bar->getState(), kLocationNeedsRecharge)
          << "hint " << index << " (" << day.text() << ") waits for a press on the stocked bar";
    }
    day.clickAt(880, 270);
    GHeroNode* hero = day.level()->getHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->getVisits().empty())
        << "the click on the bar at " << read.back() << " sent the heroine there";
    EXPECT_FALSE(day.heroineCarries());
    ASSERT_TRUE(day.runUntil(
        [&] {
          return day.briefingOnTop() || day.play()->getTutorials().size() != waiting ||
                 day.hint() != index;
        },
        1000));
  }
  EXPECT_TRUE(day.briefingOnTop());
  EXPECT_EQ(read, (Texts{"%Tutorial_Up_WaterBar3%", "%Tutorial_Up_BarRefill%",
                         "%Tutorial_Up_WaterBar2%", "%Tutorial_Up_BarRefill%"}));
}

// The new pad's tutorial lets a dancer of its own in, whom the player drags onto the new pad.
TEST(UpgradeTutorials, APlayerDragsTheTutorialsDancerOntoTheNewPad) {
  UpgradeDay day;
  ASSERT_TRUE(day.open(4));
  ASSERT_TRUE(day.buy("DancePad1"));
  ASSERT_NE(day.startDay(), nullptr);
  ASSERT_EQ(day.text(), "%Tutorial_Up_DancePad%");
  EXPECT_EQ(day.clientsInClub(), 0);
  day.frames(30);
  day.clickAt(512, 300);
  ASSERT_TRUE(day.runUntil([&] { return day.hint() == 2; }, 1000));
  EXPECT_EQ(day.text(), "%Tutorial_Up_TryPad%");
  // Only she comes, however long the player looks.
  ASSERT_TRUE(day.runUntil([&] { return day.clientsInClub() == 1; }, 3000));
  day.frames(100);
  EXPECT_EQ(day.clientsInClub(), 1);
  day.drag(82, 700, 668, 470);
  GLocationNode* newPad = nullptr;
  for (GLocationNode* place : day.level()->getLocations()) {
    if (place->getName() == yvo::NameRegistry::intern(yvo::String("DancePad3"))) newPad = place;
  }
  ASSERT_NE(newPad, nullptr);
  ASSERT_EQ(newPad->getClientCount(), 1);
  // On the pad, she waits for the heroine: a click on the pad brings her.
  ASSERT_TRUE(day.runUntil([&] { return day.hint() == 3; }, 1000));
  EXPECT_EQ(day.text(), "%Tutorial_L1_StartDance%");
  day.frames(50);
  EXPECT_EQ(day.hint(), 3);
  day.clickAt(668, 470);
  ASSERT_TRUE(day.runUntil([&] { return day.hint() == 4; }, 5000));
  EXPECT_EQ(day.text(), "%Tutorial_Up_Done%");
  day.clickAt(512, 300);
  ASSERT_TRUE(day.runUntil([&] { return day.briefingOnTop(); }, 8000));
  EXPECT_EQ(newPad->getClientCount(), 0);
  EXPECT_EQ(day.clientsInClub(), 0);
}

// The skip button ends the running tutorial at any hint, and the day starts afresh.
TEST(UpgradeTutorials, TheSkipButtonEndsTheTutorialAndTheDayStartsAfresh) {
  UpgradeDay day;
  ASSERT_TRUE(day.open(5));
  ASSERT_TRUE(day.buy("Hero2"));
  ASSERT_NE(day.startDay(), nullptr);
  ASSERT_EQ(day.text(), "%Tutorial_Up_Hero2%");
  day.frames(30);
  day.clickAt(512, 300);
  ASSERT_TRUE(day.runUntil([&] { return day.hint() == 1; }, 1000));
  EXPECT_EQ(day.text(), "%Tutorial_Up_TryRun%");
  day.frames(100);
  const int32_t before = day.level()->getDayClock();
  day.skip();
  EXPECT_TRUE(day.play()->isRestartPending());
  ASSERT_TRUE(day.runUntil([&] { return day.briefingOnTop(); }, 8000));
  EXPECT_TRUE(day.play()->getTutorials().empty());
  EXPECT_LT(day.level()->getDayClock(), before);
  EXPECT_FALSE(day.level()->isTutorialActive());
}

// The second act's club sells the same bar, but only the studio teaches it.
TEST(UpgradeTutorials, ALaterActRunsNone) {
  ASSERT_TRUE(
      std::filesystem::exists(std::string(YVO_ASSETS_DIR) + "/levels/tutorials/WaterBar2.xml"));
  UpgradeDay day;
  ASSERT_TRUE(day.open(13));
  ASSERT_TRUE(day.buy("WaterBar2"));
  ASSERT_NE(day.startDay(), nullptr);
  EXPECT_TRUE(day.play()->getTutorials().empty());
  EXPECT_FALSE(day.player()->getBool("ShownTutorialWaterBar2"));
  ASSERT_TRUE(day.runUntil([&] { return day.briefingOnTop(); }, 3000));
  EXPECT_FALSE(day.play()->isRestartPending());
}

}  // namespace
}  // namespace upgrade_tutorials
}  // namespace plimova
