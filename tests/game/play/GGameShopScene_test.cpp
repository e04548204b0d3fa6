/*
 * Tests the club shop scene: which named child nodes it binds from a scene file, how setLevel
 * attaches a level and its upgrades, how the budget is summed from earlier levels of the same act
 * less what is already owned, and what showing, saving, continuing, keys and the shop tutorial do.
 * Each test starts a club through ShopSceneTest, loads the shop scene, then calls setLevel and
 * pushShop in that order. Helpers here send clicks and keys straight to the shop, or type the
 * debug code through the application. The last test drives the built content from the loading
 * scene to check how the largest budget is drawn.
 */
#include "game/play/GGameShopScene.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CScheduler.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GApplication.h"
#include "game/level/GStaffNode.h"
#include "game/level/StaffConfig.h"
#include "game/play/GGameBriefingScene.h"
#include "game/play/GGamePlayScene.h"
#include "game/tutorial/GTutorialController.h"
#include "game/tutorial/GTutorialScript.h"
#include "tests/game/play/ShopSceneTestRig.h"
#include "tests/game/play/TutorialGameRig.h"
#include "tests/support/TextBoxCheck.h"

namespace plimova {
namespace {

using testing::play::node;
using testing::shop::ShopSceneTest;

// Fixture that re-exports the rig's members as public so the free helper clickEndsTheTutorial can
// drive a test, and adds click, key, debug-code and profile helpers.
class GGameShopSceneTest : public ShopSceneTest {
 public:
  using ShopSceneTest::frames;
  using ShopSceneTest::level_;
  using ShopSceneTest::loadShop;
  using ShopSceneTest::player;
  using ShopSceneTest::pushShop;
  using ShopSceneTest::shop_;
  using ShopSceneTest::startClub;
  using ShopSceneTest::upgrades_;

 protected:
  // The shop's child named Scene; while the shop is shown, its first child is the club's world
  // scene manager.
  yvo::BaseNode* sceneNode() const { return shop_->findChildByName(nameOf("Scene"), 1); }
  static int32_t nameOf(const char* text) { return testing::play::nameOf(text); }

  // A click on the shop's node of the name; true when the shop handled it.
  bool click(yvo::BaseNode* node) {
    yvo::CEventNodeClickFinishedNotify clicked(node);
    return shop_->onEvent(&clicked);
  }

  // Sends a key-up that carries only a virtual key code and no character; returns whether the shop
  // handled it.
  bool pressKey(int32_t virtualKey) {
    yvo::CEventInputKeyUp key(0, virtualKey, false, false);
    return shop_->OnKeyUp(&key);
  }

  // Types the code through the application rather than the shop, and debug mode is read back
  // through the static GApplication::isDebugMode. Each lower-case letter is sent as its upper-case
  // virtual key with the letter as character, e.g. 'w' gives key 'W' (87).
  void typeDebugCode() {
    for (char c : std::string("wolfdawn")) {
      yvo::CEventInputKeyUp key(static_cast<char16_t>(c), c - 'a' + 'A', false, false);
      app_->OnKeyUp(&key);
    }
    ASSERT_TRUE(GApplication::isDebugMode());
  }

 public:
  // Writes the tutorial asset the shop looks for at the level's index: one hint that waits for a
  // mouse click. Without this file the shop builds no tutorial, as
  // AMissingTutorialFileMeansNoTutorial checks.
  void writeShopTutorial(int32_t levelIndex) {
    writeAsset("levels/tutorials/ShopLevel" + std::to_string(levelIndex) + ".xml",
               "<?xml version=\"1.0\"?>\n<Tutorial><Hint><Text Value=\"Buy here\"/><Actions>"
               "<Action Type=\"MouseClick\"></Action></Actions></Hint></Tutorial>");
  }

  // Reads a saved profile string back as a std::string so it compares plainly with literals.
  std::string profileText(const std::string& key) const {
    return player->getString(yvo::String(key.c_str())).c_str();
  }
};

TEST_F(GGameShopSceneTest, KindAndNames) {
  auto scene =
      yvo::RefPointer<GGameShopScene>::adopt(new GGameShopScene(yvo::NodeCreationContext()));
  EXPECT_EQ(scene->getTypeId(), 1112);
  // Kind checks walk the base chain: the shop is each listed kind but not 1114.
  for (int32_t kind : {1112, 1100, 6, 5, 0}) EXPECT_TRUE(scene->isKindOf(kind)) << kind;
  EXPECT_FALSE(scene->isKindOf(1114));
  EXPECT_EQ(scene->getClassName(), u"GGameShopScene");
  EXPECT_EQ(scene->getTypeName(), u"GGameShopScene");
  EXPECT_EQ(scene->getPeriod(), 30u);
}

TEST_F(GGameShopSceneTest, BindsTheNamedNodesAndLeavesOthersUnbound) {
  startClub();
  ASSERT_NE(loadShop(), nullptr);
  EXPECT_NE(shop_->getMoneyText(), nullptr);
  EXPECT_NE(shop_->getLevelText(), nullptr);
  EXPECT_NE(shop_->getContinueButton(), nullptr);
  EXPECT_NE(shop_->getSkipTutorialButton(), nullptr);
  EXPECT_NE(shop_->getItemsList(), nullptr);
  EXPECT_NE(shop_->getHintNode(), nullptr);
  EXPECT_NE(shop_->getBoughtText(), nullptr);
  // A clone binds its own nodes: its list is found in its own tree, not shared with the source
  // shop.
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(shop_->clone(nullptr, nullptr));
  auto* clone = yvo::kind_cast<GGameShopScene>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone->getItemsList(), nullptr);
  EXPECT_NE(clone->getItemsList(), shop_->getItemsList());

  // The money text a sprite, the list a plain control, the hint one level too deep.
  const std::string money =
      node("ControlNode", "Money", node("SpriteNode", "MoneyText") + node("TextNode", "LevelText"));
  const std::string menu = node("ControlNode", "Menu",
                                money + node("ControlNode", "ItemsList") +
                                    node("ControlNode", "Deeper", node("ControlNode", "HintNode")));
  // Only LevelText keeps its type at the expected place, so it alone of the checked nodes binds;
  // this tree has no continue button at all.
  ASSERT_NE(loadShop(node("GGameShopScene", "Shop", node("ControlNode", "Scene", menu)),
                     "scenes/OddShop.zscn"),
            nullptr);
  EXPECT_EQ(shop_->getMoneyText(), nullptr);
  EXPECT_NE(shop_->getLevelText(), nullptr);
  EXPECT_EQ(shop_->getItemsList(), nullptr);
  EXPECT_EQ(shop_->getHintNode(), nullptr);
  EXPECT_EQ(shop_->getContinueButton(), nullptr);
}

TEST_F(GGameShopSceneTest, SetLevelNeedsALevelAndScene) {
  startClub();
  // A shop file with no child named Scene makes setLevel fail and leaves no level attached.
  ASSERT_NE(
      loadShop(node("GGameShopScene", "Shop", node("ControlNode", "Other")), "scenes/NoScene.zscn"),
      nullptr);
  EXPECT_FALSE(shop_->setLevel(level_.get(), upgrades_.get()));
  EXPECT_EQ(shop_->getLevelScene(), nullptr);
  ASSERT_NE(loadShop(), nullptr);
  // A null level is refused as well.
  EXPECT_FALSE(shop_->setLevel(nullptr, upgrades_.get()));
  shop_->getSkipTutorialButton()->setVisible(true);
  // setLevel takes one reference on the level, seen as the count rising by one.
  const int32_t before = level_->getRefCount();
  EXPECT_TRUE(shop_->setLevel(level_.get(), upgrades_.get()));
  EXPECT_EQ(level_->getRefCount(), before + 1);
  EXPECT_EQ(shop_->getUpgrades(), upgrades_.get());
  // With tutorials off, the skip button is hidden even though it was made visible just before.
  EXPECT_FALSE(shop_->getSkipTutorialButton()->isVisible());
  EXPECT_EQ(shop_->getTutorial(), nullptr) << "tutorials are off for this player";
  // Every location can appear and disappear as the first one does.
  for (GLocationNode* place : level_->getLocations()) {
    EXPECT_NE(place->yvo::BaseNode::getState(nameOf("ShopAppear")), nullptr);
    EXPECT_NE(place->yvo::BaseNode::getState(nameOf("ShopDisappear")), nullptr);
  }
}

TEST_F(GGameShopSceneTest, TheBudgetIsTheActsEarningsLessWhatIsOwned) {
  startClub();
  ASSERT_NE(loadShop(), nullptr);
  // Each case clears every LevelNStats line for levels 1 to 13 so no stat from an earlier case
  // leaks in, then sets the Env line of the level before and reloads the owned items from it.
  struct Case {
    const char* name;
    int32_t level;
    std::vector<std::pair<int32_t, const char*>> stats;
    const char* ownedEnv;  // the player's "Level<n-1>Env"
    int32_t budget;
  };
  // Worked numbers: level 3 sums Level1 and Level2, 1500 + 2500 = 4000; only the first number of a
  // stat counts and is truncated, "1500.9;x" giving 1500; two INT_MAX earnings stay at INT_MAX
  // instead of wrapping; owning Up1 as Plants takes 100 off, 4000 to 3900, and 50 less that 100
  // stops at 0.
  const Case cases[] = {
      {"levels 1 and 2", 3, {{1, "1500;60000;10"}, {2, "2500;60000;10"}}, "", 4000},
      {"only level 12 before 13", 13, {{11, "9000"}, {12, "700;1;1"}}, "", 700},
      {"a missing stat counts 0", 3, {{2, "2500"}}, "", 2500},
      {"the first number, truncated", 3, {{1, "1500.9;x"}}, "", 1500},
      {"no overflow", 4, {{1, "2147483647"}, {2, "2147483647"}}, "", INT_MAX},
      {"earlier purchases again", 3, {{1, "1500"}, {2, "2500"}}, "Up1;Plants", 3900},
      {"never below 0", 3, {{1, "50"}}, "Up1;Plants", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t index = 1; index <= 13; ++index) {
      player->setString(yvo::String("Level").append(index).append("Stats"), "");
    }
    for (const auto& stat : c.stats) {
      player->setString(yvo::String("Level").append(stat.first).append("Stats"), stat.second);
    }
    player->setString(yvo::String("Level").append(c.level - 1).append("Env"), c.ownedEnv);
    // For level 13 only level 12 counts (700, not 9000 + 700), since level 13 shows as 2.2 and
    // level 12 opens the second act. setLevel runs again on each case before computeBudget reads
    // the new stats and owned items.
    config_->levelIndex = c.level;
    upgrades_->loadOwned(c.level, yvo::String("Level").append(c.level - 1));
    ASSERT_TRUE(shop_->setLevel(level_.get(), upgrades_.get()));
    EXPECT_EQ(shop_->computeBudget(), c.budget);
  }
}

TEST_F(GGameShopSceneTest, ShowingTheShopPutsTheClubBeneathItInShopMode) {
  startClub();
  player->setString("Level1Stats", "1500;60000;10");
  player->setString("Level2Stats", "2500;60000;10");
  yvo::CSoundCuePlayer* sounds = device()->getSoundCuePlayer();
  // The music group's volume is set before showing, so the test can see the shop save it and mute
  // the group while it is up.
  sounds->setGroupVolume(0.6f, 2);
  ASSERT_NE(loadShop(), nullptr);
  ASSERT_TRUE(shop_->setLevel(level_.get(), upgrades_.get()));
  // pushShop puts the world scene manager under the shop's Scene node and the level in pause mode
  // 1 with the day clock stopped, while the level's scheduler keeps running.
  pushShop();
  yvo::SceneManager* world = app_->getWorldSceneManager();
  ASSERT_GT(sceneNode()->getChildCount(), 0u);
  EXPECT_EQ(sceneNode()->getChild(0), world);
  EXPECT_EQ(level_->getSceneManager(), world);
  EXPECT_EQ(level_->getPauseMode(), 1);
  EXPECT_TRUE(level_->isDayClockStopped());
  EXPECT_TRUE(level_->getSceneScheduler()->isEnabled());
  EXPECT_EQ(cueStarts("GameMusicSetting1"), 1);
  EXPECT_EQ(sounds->getGroupVolume(2), 0.0f);
  EXPECT_FLOAT_EQ(shop_->getSavedGroupVolume(), 0.6f);
  // The level text is the act and the level within it, 1.3 for level 3; money is drawn with a
  // dollar sign and a thousands separator.
  EXPECT_EQ(text(shop_->getLevelText()), "1.3");
  EXPECT_EQ(shop_->getMoney(), 4000);
  EXPECT_EQ(text(shop_->getMoneyText()), "$4,000");
  shop_->setMoney(12500);
  shop_->showMoney();
  EXPECT_EQ(text(shop_->getMoneyText()), "$12,500");
  EXPECT_FALSE(shop_->getBoughtText()->isVisible()) << "there is something new to buy";
  // The masseur is not hired yet: the club shows her from her next step.
  GStaffNode* masseur = nullptr;
  for (GStaffNode* member : level_->getStaff()) {
    if (member->getName() == nameOf("Masseur")) masseur = member;
  }
  ASSERT_NE(masseur, nullptr);
  ASSERT_NE(masseur->getStaffConfig(), nullptr);
  EXPECT_EQ(masseur->getStaffConfig()->name, nameOf("Masseur1"));

  // Covered, the club's sounds come back and the level stops.
  ASSERT_TRUE(shop_->showModal(
      loadFile<yvo::SceneNode>("scenes/Cover.zscn", node("SceneNode", "Cover")).get(), false, -1,
      -1));
  // A few frames let the cover's transition finish before the restored volume and the stopped
  // scheduler are checked.
  frames(5);
  EXPECT_FLOAT_EQ(sounds->getGroupVolume(2), 0.6f);
  EXPECT_FALSE(level_->getSceneScheduler()->isEnabled());
}

TEST_F(GGameShopSceneTest, TheLevelTextCountsWithinTheAct) {
  // Level 13 is the second level of act 2, which starts at level 12.
  openShop(13);
  EXPECT_EQ(text(shop_->getLevelText()), "2.2");
}

TEST_F(GGameShopSceneTest, BoughtTextShowsWhenNothingNewCanBeHad) {
  // The upgrades for level 1 list DancePad1 only as itself, so nothing new can be bought: the list
  // stays empty and the bought text shows.
  startClub(3,
            "<Upgrades><Level Index=\"1\"><Locations><U Name=\"DancePad1\" Type=\"DancePad1\" "
            "Price=\"0\"/></Locations></Level></Upgrades>");
  ASSERT_NE(loadShop(), nullptr);
  ASSERT_TRUE(shop_->setLevel(level_.get(), upgrades_.get()));
  pushShop();
  EXPECT_TRUE(shop_->getBoughtText()->isVisible());
  EXPECT_EQ(list()->getItemCount(), 0);
}

TEST_F(GGameShopSceneTest, SavingWritesEveryLineAndLoadingRestoresIt) {
  openShop();
  upgrades_->setCurrentStep(nameOf("Up3"), nameOf("Lamp"));
  ASSERT_TRUE(shop_->buyLocation(location("Bar")));
  shop_->saveUpgrades();
  // Each saved line pairs an item with its owned step, None where nothing is owned: buying Bar
  // gives Bar;Bar2, and setting Up3 to Lamp gives Up3;Lamp in the Env line.
  EXPECT_EQ(profileText("Level3Locations"),
            "DancePad1;DancePad1;DancePad2;None;Bar;Bar2;MassageTable1;None;SandwichMachine;"
            "SandwichMachine1;Bin;Bin1");
  EXPECT_EQ(profileText("Level3Staff"), "Masseur;None;Hero;Hero1");
  EXPECT_EQ(profileText("Level3Env"), "Up1;None;Up2;None;Up3;Lamp;Up4;None;Up5;None;Up6;None");

  // A fresh configuration loaded from the same upgrades XML and the Level3 lines must give back
  // the same owned steps; the owned helper shows None as "-".
  auto restored = yvo::RefPointer<UpgradesConfiguration>::adopt(new UpgradesConfiguration());
  yvo::CXmlStreamReader* reader = yvo::testing::readerOnFirstElement(upgradesText());
  restored->load(*reader);
  reader->release();
  restored->loadOwned(3, "Level3");
  upgrades_ = restored;
  EXPECT_EQ(owned("Bar"), "Bar2");
  EXPECT_EQ(owned("Up3"), "Lamp");
  EXPECT_EQ(owned("DancePad2"), "-");
  EXPECT_EQ(owned("Hero"), "Hero1");
}

TEST_F(GGameShopSceneTest, ContinueSavesAndHandsTheClubToANewPlayScene) {
  openShop();
  ASSERT_TRUE(shop_->buyLocation(location("Bar")));
  EXPECT_TRUE(click(shop_->getContinueButton()));
  EXPECT_EQ(profileText("Level3Locations"),
            "DancePad1;DancePad1;DancePad2;None;Bar;Bar2;MassageTable1;None;SandwichMachine;"
            "SandwichMachine1;Bin;Bin1");
  EXPECT_NE(profileText("Level3Env"), "");
  // Continue resets each background child's tint to opaque white.
  for (uint32_t i = 0; i < background()->getChildCount(); ++i) {
    EXPECT_EQ(background()->getChild(i)->getTintColor(), yvo::Color(0xFFFFFFFFu)) << i;
  }
  // Before the play scene exists, the world scene manager is already detached from the shop and
  // the level is dropped.
  EXPECT_EQ(app_->getWorldSceneManager()->getParent() == sceneNode(), false);
  EXPECT_EQ(shop_->getLevelScene(), nullptr);
  // The play scene loads over the following frames and sits above the shop, holding the same
  // level.
  frames(10);
  auto* play = sceneOnStack<GGamePlayScene>();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->getSceneBelow(), shop_.get());
  EXPECT_EQ(play->getLevelScene(), level_.get());
  // The play scene owns the club now: it runs once its briefing card is closed.
  EXPECT_EQ(level_->getPauseMode(), 0);
  ASSERT_TRUE(yvo::kind_cast<GGameBriefingScene>(top()));
  closeTop();
  EXPECT_TRUE(level_->getSceneScheduler()->isEnabled());
}

TEST_F(GGameShopSceneTest, APlaySceneThatDoesNotLoadKeepsThePlayerInTheShop) {
  openShop();
  // Replacing the play scene asset with a plain scene makes the load fail: the shop stays on top,
  // keeps its level and the world under its Scene node, and saves nothing, so saving follows only
  // a successful load.
  writeAsset("scenes/GamePlayScene.zscn", node("SceneNode", "NotAPlayScene"));
  EXPECT_TRUE(click(shop_->getContinueButton()));
  frames(5);
  EXPECT_EQ(top(), shop_.get());
  EXPECT_EQ(shop_->getLevelScene(), level_.get());
  EXPECT_EQ(profileText("Level3Locations"), "") << "nothing saved";
  EXPECT_EQ(app_->getWorldSceneManager()->getParent(), sceneNode());
}

TEST_F(GGameShopSceneTest, EscDoesNothingAndTheDeveloperKeyAddsMoney) {
  openShop();
  const int32_t lamp = indexOfOffer("Lamp");
  // With no money the lamp offer is disabled; its later re-enable shows that the developer key
  // refreshes the list.
  shop_->setMoney(0);
  shop_->refreshOfferList();
  ASSERT_FALSE(list()->getItem(lamp)->enabled);
  // Esc (27) is reported as handled, yet the shop stays on top.
  EXPECT_TRUE(pressKey(27));
  frames(5);
  EXPECT_EQ(top(), shop_.get());
  // Key 107 is handled only in debug mode; each press adds 10000 to the money, which stops at
  // INT_MAX.
  EXPECT_FALSE(pressKey(107)) << "not outside debug mode";
  EXPECT_EQ(shop_->getMoney(), 0);

  typeDebugCode();
  EXPECT_TRUE(pressKey(107));
  EXPECT_EQ(shop_->getMoney(), 10000);
  EXPECT_EQ(text(shop_->getMoneyText()), "$10,000");
  EXPECT_TRUE(list()->getItem(lamp)->enabled);
  shop_->setMoney(INT_MAX - 5);
  EXPECT_TRUE(pressKey(107));
  EXPECT_EQ(shop_->getMoney(), INT_MAX) << "saturates";
}

TEST_F(GGameShopSceneTest, MenuButtonGoesBackOverTheLoadingScene) {
  startClub();
  // The map shows a loading scene, which stays beneath the shop, so the menu button has to return
  // past it to the map.
  yvo::SceneNode* map = top();
  // The loading scene stays below the shop it pushed.
  ASSERT_TRUE(map->showModal(
      loadFile<yvo::SceneNode>("scenes/Loading.zscn", node("SceneNode", "Loading")).get(), false,
      -1, -1));
  frames(10);
  ASSERT_NE(loadShop(), nullptr);
  ASSERT_TRUE(shop_->setLevel(level_.get(), upgrades_.get()));
  pushShop();
  auto* menuButton = shop_->findChildByName(nameOf("MenuButton"), -1);
  ASSERT_NE(menuButton, nullptr);
  EXPECT_TRUE(click(menuButton));
  frames(10);
  EXPECT_EQ(top(), map);
}

TEST_F(GGameShopSceneTest, TheShopTutorialRunsOnceOverShopAndLevel) {
  // setLevel builds a tutorial only when the file exists and ShowTutorialOn is set; it then shares
  // its script with the level and sets ShownTutorialShopLevel3 before the shop is even shown.
  writeShopTutorial(3);
  startClub();
  player->setBool("ShowTutorialOn", true);
  ASSERT_NE(loadShop(), nullptr);
  ASSERT_TRUE(shop_->setLevel(level_.get(), upgrades_.get()));
  GTutorialController* tutorial = shop_->getTutorial();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_TRUE(level_->isTutorialActive());
  EXPECT_EQ(level_->getTutorial(), tutorial->getScript());
  EXPECT_TRUE(shop_->getSkipTutorialButton()->isVisible());
  EXPECT_TRUE(player->getBool("ShownTutorialShopLevel3"));
  ASSERT_EQ(tutorial->getScript()->hints.size(), 1u);
  pushShop();
  EXPECT_EQ(tutorial->getHintIndex(), 0) << "restarted once the shop is shown";

  // Skip: gone, and tutorials stay off for the player.
  EXPECT_FALSE(click(shop_->getSkipTutorialButton()));
  EXPECT_FALSE(player->getBool("ShowTutorialOn"));
  EXPECT_FALSE(shop_->getSkipTutorialButton()->isVisible());
  // The ended tutorial is dropped on a later update, so frames run before checking.
  frames(10);
  EXPECT_EQ(shop_->getTutorial(), nullptr) << "an ended tutorial is dropped";
  EXPECT_FALSE(level_->isTutorialActive());

  // A second visit has none outside debug mode, and replays it in debug mode.
  player->setBool("ShowTutorialOn", true);
  // A fresh scene path loads a new shop; the Shown flag blocks a replay until debug mode is on.
  ASSERT_NE(loadShop(shopSceneText(), "scenes/GameShopScene2.zscn"), nullptr);
  ASSERT_TRUE(shop_->setLevel(level_.get(), upgrades_.get()));
  EXPECT_EQ(shop_->getTutorial(), nullptr);
  typeDebugCode();
  ASSERT_NE(loadShop(shopSceneText(), "scenes/GameShopScene3.zscn"), nullptr);
  ASSERT_TRUE(shop_->setLevel(level_.get(), upgrades_.get()));
  EXPECT_NE(shop_->getTutorial(), nullptr);
}

// The shop's tutorial, whose one hint waits for a click, hears a click sent to the shop or to
// the level before they do; done, it is dropped.
void clickEndsTheTutorial(GGameShopSceneTest& test, bool toLevel) {
  test.writeShopTutorial(3);
  test.startClub();
  test.player->setBool("ShowTutorialOn", true);
  ASSERT_NE(test.loadShop(), nullptr);
  ASSERT_TRUE(test.shop_->setLevel(test.level_.get(), test.upgrades_.get()));
  test.pushShop();
  ASSERT_NE(test.shop_->getTutorial(), nullptr);
  // The same left-button press at (10, 10) goes either to the level or to the shop, each
  // dispatched to itself.
  yvo::CEventInputMouseLeftDown down(10, 10);
  if (toLevel) {
    test.level_->handle(yvo::kDispatchSelf, &down);
  } else {
    test.shop_->handle(yvo::kDispatchSelf, &down);
  }
  // One update passes the hint, the next finds the tutorial over.
  test.frames(10);
  EXPECT_EQ(test.shop_->getTutorial(), nullptr);
  EXPECT_FALSE(test.level_->isTutorialActive());
}

TEST_F(GGameShopSceneTest, TheTutorialHearsTheShopsEventsFirst) {
  clickEndsTheTutorial(*this, false);
}

TEST_F(GGameShopSceneTest, TheTutorialHearsTheLevelsEventsFirst) {
  clickEndsTheTutorial(*this, true);
}

TEST_F(GGameShopSceneTest, AMissingTutorialFileMeansNoTutorial) {
  startClub();
  player->setBool("ShowTutorialOn", true);
  ASSERT_NE(loadShop(), nullptr);
  ASSERT_TRUE(shop_->setLevel(level_.get(), upgrades_.get()));
  EXPECT_EQ(shop_->getTutorial(), nullptr);
  EXPECT_FALSE(level_->isTutorialActive());
  EXPECT_FALSE(shop_->getSkipTutorialButton()->isVisible());
  EXPECT_FALSE(player->getBool("ShownTutorialShopLevel3"));
}

// The shop over the built content with the largest budget the game holds: earnings that sum
// past the int range stop at 2,147,483,647, and that budget stays inside its box.
class LargestBudgetShop : public testing::TutorialGameRig {
 public:
  // Returns false at whichever step fails: no player, no loading scene, or no shop after the
  // loading frames.
  bool open() {
    if (!openWithPlayer()) return false;
    player()->setBool("ShowTutorialOn", false);
    // Two INT_MAX earnings before level 3 make the budget saturate at INT_MAX.
    player()->setString("Level1Stats", "2147483647;1;1");
    player()->setString("Level2Stats", "2147483647;1;1");
    player()->setInt("LevelIndex", 3);
    if (!top()->showModalFromFile(u"scenes/LoadingLevelScene.zscn", false, -1, -1)) return false;
    // Loading takes several frames; the loop stops once the shop appears or after kLoadingFrames.
    for (int32_t i = 0; i < kLoadingFrames && !shop(); ++i) frames(1);
    return shop() != nullptr;
  }
};

TEST(GGameShopSceneBudget, TheLargestBudgetStaysInsideItsBox) {
  LargestBudgetShop game;
  ASSERT_TRUE(game.open());
  ASSERT_EQ(game.shop()->getMoney(), INT_MAX);
  // The cards have grown in and the screen is drawn as the player sees it.
  game.frames(100);
  // The checker is sized to a 1024 by 768 screen and lists text that does not fit its box.
  const auto faults = yvo::testing::TextBoxCheck(1024, 768).check(game.shop());
  EXPECT_TRUE(faults.empty()) << yvo::testing::TextBoxCheck::describe("shop", faults);
  // Still the whole amount, only smaller.
  const yvo::WString& shown = game.shop()->getMoneyText()->getDisplayedText();
  // Only digits are kept, so the dollar sign and separators do not affect the comparison.
  std::string digits;
  for (uint32_t i = 0; i < shown.size(); ++i) {
    if (shown[i] >= u'0' && shown[i] <= u'9') digits += static_cast<char>(shown[i]);
  }
  EXPECT_EQ(digits, "2147483647");
  // A font scale below 1 shows the amount was shrunk to fit rather than cut.
  EXPECT_LT(game.shop()->getMoneyText()->getFontScale(), 1.0f);
}

}  // namespace
}  // namespace plimova
